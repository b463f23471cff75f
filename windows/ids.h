#pragma once

// Control identifiers of the calculator window (GetDlgItem, WM_COMMAND). They are fixed so
// that tests and assistive tools can find a control by number as well as by class and name;
// a control keeps its number for good once a release has shipped it.
//
//   101 chkT1T2   radio button "Známe T₁ a T₂"  (BUTTON, BS_AUTORADIOBUTTON, WS_GROUP)
//   102 chkT1E    radio button "Známe T₁ a η"
//   103 chkT2E    radio button "Známe T₂ a η"
//   111 txtT1     field "T₁ – teplota ohřívače [K]"  (EDIT)
//   112 txtT2     field "T₂ – teplota chladiče [K]"
//   113 txtE      field "η – účinnost [%]"
//   121-123       zero-size STATIC label holding each field's name, just before it
//   131 Image21   play  "Přehrát komentář"   (BUTTON, owner-drawn picture)
//   132 Image22   stop  "Zastavit komentář"
//   133 Image5    close "Zavřít"
//   140           zero-size STATIC holding the last announcement (a polite live region)
namespace ids {

inline constexpr int chkT1T2 = 101;
inline constexpr int chkT1E = 102;
inline constexpr int chkT2E = 103;
inline constexpr int txtT1 = 111;
inline constexpr int txtT2 = 112;
inline constexpr int txtE = 113;
inline constexpr int labelT1 = 121;
inline constexpr int labelT2 = 122;
inline constexpr int labelE = 123;
inline constexpr int Image21 = 131;
inline constexpr int Image22 = 132;
inline constexpr int Image5 = 133;
inline constexpr int announcer = 140;

} // namespace ids

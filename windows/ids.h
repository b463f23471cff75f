#pragma once

// Control identifiers of the calculator window (GetDlgItem, WM_COMMAND). They are fixed so
// that tests and assistive tools can find a control by number as well as by class and name;
// a control keeps its number for good once a release has shipped it.
//
//   101-103       the radio buttons chkT1T2, chkT1E, chkT2E (BUTTON, BS_AUTORADIOBUTTON;
//                 the first one WS_GROUP)
//   111-113       the fields txtT1, txtT2, txtE (EDIT)
//   121-123       zero-size STATIC label holding each field's name, just before it
//   131-133       the picture buttons Image21 (play), Image22 (stop), Image5 (close)
//                 (BUTTON, owner-drawn)
//   140           zero-size STATIC holding the last announcement (a polite live region)
//   150           the backdrop's STATIC showing the commentary's words while it plays
//   160           the backdrop's diagram with carnot.exe --diagram (STATIC, text "Diagram")
//   161           its hidden STATIC child holding the diagram's description
//   200-299       a hidden STATIC per caption, in the order they are painted: its text the
//                 caption's, its place the box of the ink the caption leaves
//   300           the practice panel (carnot.exe --practice), a child of the calculator window
//   301-304       its levels rbLevel1 … rbLevel4 (BUTTON, BS_AUTORADIOBUTTON; the first WS_GROUP)
//   311, 312      its fields txtCode and txtAnswer (EDIT), each after the STATIC naming it
//   321-324       its buttons btnCalculator, btnCheck, btnSolution, btnNext (BUTTON)
//   331-338       its STATICs lblHeading, lblCode, lblCounter, lblPoints, lblProblem,
//                 lblAnswer, lblUnit, lblFeedback
//   340           zero-size STATIC holding the practice's last announcement (a polite live region)
//   350           the backdrop's BUTTON "Procvičování" below the calculator, which returns to it
// Their names and descriptions are the core's description of the panel, in the pupil's language.
#include "form/practice.h"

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
inline constexpr int commentary = 150;
inline constexpr int diagram = 160;
inline constexpr int diagramDescription = 161;
inline constexpr int firstCaption = 200;

namespace practice {
inline constexpr int panel = 300;
inline constexpr int rbLevel1 = 301;   // … rbLevel4 = 304
inline constexpr int txtCode = 311;
inline constexpr int txtAnswer = 312;
inline constexpr int btnCalculator = 321;
inline constexpr int btnCheck = 322;
inline constexpr int btnSolution = 323;
inline constexpr int btnNext = 324;
inline constexpr int lblHeading = 331;
inline constexpr int lblCode = 332;
inline constexpr int lblCounter = 333;
inline constexpr int lblPoints = 334;
inline constexpr int lblProblem = 335;
inline constexpr int lblAnswer = 336;
inline constexpr int lblUnit = 337;
inline constexpr int lblFeedback = 338;
inline constexpr int announcer = 340;
inline constexpr int btnPractice = 350;

// The identifier of a practice panel's row.
constexpr int idOf(form::practice::Role role)
{
    switch (role) {
    case form::practice::Role::Heading: return lblHeading;
    case form::practice::Role::Calculator: return btnCalculator;
    case form::practice::Role::Level1: return rbLevel1;
    case form::practice::Role::Level2: return rbLevel1 + 1;
    case form::practice::Role::Level3: return rbLevel1 + 2;
    case form::practice::Role::Level4: return rbLevel1 + 3;
    case form::practice::Role::CodeLabel: return lblCode;
    case form::practice::Role::Code: return txtCode;
    case form::practice::Role::Counter: return lblCounter;
    case form::practice::Role::Points: return lblPoints;
    case form::practice::Role::Problem: return lblProblem;
    case form::practice::Role::AnswerLabel: return lblAnswer;
    case form::practice::Role::Answer: return txtAnswer;
    case form::practice::Role::Unit: return lblUnit;
    case form::practice::Role::Check: return btnCheck;
    case form::practice::Role::Solution: return btnSolution;
    case form::practice::Role::Next: return btnNext;
    case form::practice::Role::Feedback: return lblFeedback;
    }
    return 0;
}
} // namespace practice

} // namespace ids

#pragma once

// The variant alone, for code that names it but does no arithmetic (the form's rules, the
// faces): EfficiencyModel.h brings the extended type with it, and with it Boost where the
// hardware lacks the 80-bit format.

namespace calc {

// Which quantity is computed: E from T1 and T2, T2 from T1 and E, T1 from T2 and E.
enum TCalcVariant { cvT1T2, cvT1E, cvT2E };

// What EvaluateVariant's text is: a number, or which of its three words. A caller that
// shows the words in another language reads this rather than comparing texts.
enum TResultKind {
    rkNumber,       // the digits
    rkError,        // "CHYBA": a limit failed
    rkImpossible,   // "Nelze": T1 computed with E exactly 100
    rkZeroKelvin,   // "0K - Nelze": T2 computed with E exactly 100
};

} // namespace calc

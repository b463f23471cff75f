#pragma once

// Names for the form core's values in test failures.
#include "form/rules.h"

#include <QtGlobal>

namespace form {
// Found by QCOMPARE through argument-dependent lookup: failures then name the action.
inline char *toString(KeyDecision::Action action)
{
    switch (action) {
    case KeyDecision::Action::LetThrough: return qstrdup("LetThrough");
    case KeyDecision::Action::Consume:    return qstrdup("Consume");
    case KeyDecision::Action::Beep:       return qstrdup("Beep");
    }
    return qstrdup("?");
}
} // namespace form

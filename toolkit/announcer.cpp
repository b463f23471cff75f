#include "toolkit/announcer.h"

#include "toolkit/accessible.h"

#include <QAccessible>
#include <QLabel>

namespace toolkit {

Announcer::Announcer(QWidget *parent)
    : QWidget(parent), m_words(new QLabel(this))
{
    installAccessibility();     // gives this widget its Notification role
    setObjectName(QStringLiteral("announcer"));
    setFocusPolicy(Qt::NoFocus);
    hide();                     // stays hidden when the window is shown
}

void Announcer::say(const QString &words)
{
    m_words->setText(words);
    if (!QAccessible::isActive())
        return;                 // no assistive technology listens: nothing to build or send
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

QString Announcer::words() const
{
    return m_words->text();
}

} // namespace toolkit

#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace toolkit {

// Words for a screen reader to say without moving the focus: a new result while the pupil
// is still in the field they type into. Screen readers speak changes of the focused control
// only; a change elsewhere (the computed field) goes unheard. What Orca does speak, wherever
// the focus is, is a notification that is shown: this widget reports the Notification role,
// and say() puts the words into its one child label and reports it shown. It is never
// visible on screen and takes no focus; it has no name of its own, so the label's words are
// what is spoken, shown in braille and kept in the reader's list of notifications.
class Announcer : public QWidget
{
public:
    explicit Announcer(QWidget *parent);

    void say(const QString &words);
    // The words last said, empty before the first.
    QString words() const;

private:
    QLabel *m_words;
};

} // namespace toolkit

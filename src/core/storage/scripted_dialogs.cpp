/*
 * A Dialogs for tests that answers without a person. Each call first goes through record, which
 * logs a critical line when a box that waits is shown while this thread holds a lock, appends the
 * Shown to the list and passes it to the observer. Questions then take their answer from the front
 * of a queue. Yes/No questions share one queue and fall back to m_default; text prompts and
 * three-way questions each have a queue of their own.
 */
#include "core/storage/scripted_dialogs.h"

#include "core/storage/held_leases.h"

#include <QDebug>
#include <QStringList>

void ScriptedDialogs::record(const Shown& shown)
{
    // A box that waits for a person while this process holds a lock keeps every other client
    // out for as long as it stays open. The test entry point fails the test on this line.
    if (!shown.notice && HeldLeases::heldByThisThread())
        qCritical().noquote() << QStringLiteral("%1 %2: %3").arg(QLatin1String(LockedPromptTag), shown.title, shown.text);
    m_shown.append(shown);
    if (m_observer)
        m_observer(shown);
}

// Answers are taken front first: queueAnswer(Yes) then queueAnswer(No) answers the first ask Yes
// and the second No, and every ask after that gets m_default.
Dialogs::Answer ScriptedDialogs::nextAnswer()
{
    if (m_answers.empty())
        return m_default;
    const Answer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void ScriptedDialogs::inform(const QString& title, const QString& text)
{
    record({false, title, text});
}

void ScriptedDialogs::notify(const QString& title, const QString& text)
{
    Shown shown{false, title, text};
    shown.notice = true;
    record(shown);
}

Dialogs::Answer ScriptedDialogs::ask(const QString& title, const QString& text)
{
    record({true, title, text});
    return nextAnswer();
}

Dialogs::Answer ScriptedDialogs::askDefaultNo(const QString& title, const QString& text)
{
    Shown shown{true, title, text};
    shown.defaultNo = true;
    record(shown);
    return nextAnswer();
}

std::optional<QString> ScriptedDialogs::askText(const QString& title, const QString& prompt, bool secret)
{
    // In this aggregate the fields fill in order (question, title, text, textPrompt, secret), so
    // the prompt lands in text.
    record({false, title, prompt, true, secret});
    if (m_texts.empty())
        return std::nullopt;
    std::optional<QString> text = std::move(m_texts.front());
    m_texts.pop_front();
    return text;
}

Dialogs::Choice ScriptedDialogs::askYesNoCancel(const QString& title, const QString& text)
{
    Shown shown{true, title, text};
    shown.withCancel = true;
    record(shown);
    if (m_choices.empty())
        return Choice::Cancel;
    const Choice choice = m_choices.front();
    m_choices.pop_front();
    return choice;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList result;
    for (const Shown& s : m_shown)
        result.append(s.text);
    return result;
}

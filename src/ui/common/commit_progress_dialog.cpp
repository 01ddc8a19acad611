/*
 * Turns a commit's progress reports into a QProgressDialog that is built on the Started report and
 * fed every later report.
 */
#include "ui/common/commit_progress_dialog.h"

CommitProgressDialog::CommitProgressDialog(QWidget* parent, QString text, Cancel cancel, int threshold)
    : m_parent(parent), m_text(std::move(text)), m_cancel(cancel), m_threshold(threshold)
{
}

CommitProgress CommitProgressDialog::reporter()
{
    // The callback refers to this object, so it must not be called once the object is gone.
    return [this](CommitStage stage, int done, int total) { return report(stage, done, total); };
}

bool CommitProgressDialog::report(CommitStage stage, int done, int total)
{
    // With the default threshold of 0 every commit gets a window. A commit with fewer records than
    // the threshold gets none, and its reports always answer true.
    if (stage == CommitStage::Started && total >= m_threshold) {
        const QString cancel = m_cancel == Cancel::Offered ? QStringLiteral("中止") : QString();
        m_dialog = std::make_unique<QProgressDialog>(m_text, cancel, 0, total, m_parent);
        if (m_cancel == Cancel::NotOffered)
            m_dialog->setCancelButton(nullptr);
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setMinimumDuration(500);
    }
    if (!m_dialog)
        return true;
    if (stage == CommitStage::Replaced && m_cancel == Cancel::Offered)
        m_dialog->setCancelButton(nullptr);
    m_dialog->setValue(done);
    // False stops the commit. That happens only when the stop is offered, the user pressed it, and
    // the new ledger has not yet replaced the old one.
    return m_cancel == Cancel::NotOffered || stage == CommitStage::Replaced || !m_dialog->wasCanceled();
}

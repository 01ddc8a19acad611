#pragma once
// The progress window of a whole-ledger commit (imports, sort and deletion, the year rollover):
// it appears when the commit starts with at least `threshold` records, after half a second, and
// is window-modal. Its "中止" (where the commit may be stopped) stops the commit until the new
// ledger takes the old one's place; from then on the button is gone.
#include "core/ledger/ledger_commit.h"

#include <QProgressDialog>
#include <QString>
#include <memory>

class QWidget;

class CommitProgressDialog {
public:
    enum class Cancel { Offered, NotOffered };

    CommitProgressDialog(QWidget* parent, QString text, Cancel cancel = Cancel::Offered, int threshold = 0);

    // Reports to the window; hand it to the commit as its CommitProgress.
    CommitProgress reporter();
    // The window, while it is shown (for tests); null before the commit started or below the threshold.
    QProgressDialog* dialog() const { return m_dialog.get(); }
    void close() { m_dialog.reset(); }

private:
    bool report(CommitStage stage, int done, int total);

    QWidget* m_parent;
    QString m_text;
    Cancel m_cancel;
    int m_threshold;
    std::unique_ptr<QProgressDialog> m_dialog;
};

// Rewrites a settings or vocabulary file in an endless loop, alternating between two complete
// contents, so that a test can kill it at any moment of a write.
// Usage: tev-rewrite-worker settings|vocabulary FOLDER
#include "core/storage/app_state.h"
#include "core/storage/scripted_dialogs.h"
#include "core/storage/settings_files.h"
#include "core/storage/vocabulary.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

void fill(AppState& state, int version)
{
    const QString tag = version == 0 ? QStringLiteral("旧") : QStringLiteral("新");
    for (int i = 1; i <= 50; ++i)
        state.setup.SharedSettings[i] = tag + QString::number(i) + QString(version * 20, QChar(u'x'));
    state.setup.SharedSettings[3] = QStringLiteral("301"); // list 2 holds 300 words + the end mark
    for (int list = 3; list <= 7; ++list)
        state.setup.SharedSettings[list] = QStringLiteral("301");
    for (int list = 2; list <= 6; ++list) {
        for (int i = 1; i <= 300; ++i)
            state.tables.Vocabulary.setEntry(list, i, {QString(), tag + QStringLiteral("語句") + QString::number(i)});
        state.tables.Vocabulary.setEntry(list, 301, {});
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    ScriptedDialogs dialogs;
    AppState state;
    state.setup.ClientFolder = args[2];
    state.setup.DataFolder = args[2];
    state.setup.ClientSettings[1] = args[2];
    const bool settings = args[1] == QStringLiteral("settings");
    std::puts("ready");
    std::fflush(stdout);
    for (int round = 0;; ++round) {
        fill(state, round % 2);
        // The worker only keeps the files changing under their readers: a round that fails is
        // followed by the next.
        if (settings)
            (void)WriteSharedSettings(state.setup);
        else
            (void)WriteVocabularyLists(state);
    }
}

#include "cli/login_password_prompt.h"

#include "cli/console_output.h"
#include "core/menu/login_password.h"
#include "core/menu/menu_rules.h"
#include "core/storage/app_state.h"

#include <QFile>
#include <iostream>
#include <optional>
#include <string>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace {

constexpr qint64 MaxPasswordFileSize = 4096;

bool stdinIsTerminal()
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stdin)) != 0;
#else
    return isatty(STDIN_FILENO) != 0;
#endif
}

// Keeps the terminal from showing what is typed for its lifetime.
class HiddenInput {
public:
    HiddenInput()
    {
#ifdef Q_OS_WIN
        m_handle = GetStdHandle(STD_INPUT_HANDLE);
        m_hidden = GetConsoleMode(m_handle, &m_mode) && SetConsoleMode(m_handle, m_mode & ~ENABLE_ECHO_INPUT);
#else
        if (tcgetattr(STDIN_FILENO, &m_mode) == 0) {
            termios hidden = m_mode;
            hidden.c_lflag &= ~tcflag_t(ECHO);
            hidden.c_lflag |= ECHONL;
            m_hidden = tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden) == 0;
        }
#endif
    }
    ~HiddenInput()
    {
        if (!m_hidden)
            return;
#ifdef Q_OS_WIN
        SetConsoleMode(m_handle, m_mode);
#else
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_mode);
#endif
    }
    HiddenInput(const HiddenInput&) = delete;
    HiddenInput& operator=(const HiddenInput&) = delete;
    bool hidden() const { return m_hidden; }

private:
#ifdef Q_OS_WIN
    HANDLE m_handle = nullptr;
    DWORD m_mode = 0;
#else
    termios m_mode{};
#endif
    bool m_hidden = false;
};

// One line typed at the terminal without echo; nothing when the input ended or echo cannot be
// switched off (a password is never shown on the screen).
std::optional<QString> typedPassword()
{
    std::string line;
    {
        // Echo goes off before the prompt appears: what is typed after it is never shown.
        HiddenInput hidden;
        if (!hidden.hidden())
            return std::nullopt;
        PrintError(QStringLiteral("ログインパスワード: "));
        if (!std::getline(std::cin, line))
            return std::nullopt;
    }
#ifdef Q_OS_WIN
    PrintError(QStringLiteral("\n"));
#endif
    return QString::fromLocal8Bit(line);
}

// The first line of the file; nothing when it cannot be read.
std::optional<QString> filePassword(const QString& path, QString& why)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
        return std::nullopt;
    }
    if (file.size() > MaxPasswordFileSize) {
        why = QStringLiteral("larger than %1 bytes").arg(MaxPasswordFileSize);
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    return QString::fromUtf8(bytes.left(bytes.indexOf('\n') < 0 ? bytes.size() : bytes.indexOf('\n')));
}

} // namespace

QString LoginPasswordRefusal(const ClientSetup& setup, const QString& passwordFile)
{
    if (!IsSwitchOn(setup, OptionSwitch::LoginPassword))
        return QString();
    std::optional<QString> given;
    if (!passwordFile.isEmpty()) {
        QString why;
        given = filePassword(passwordFile, why);
        if (!given)
            return QStringLiteral("ログインパスワードのファイルを読めません: %1: %2").arg(passwordFile, why);
    } else if (stdinIsTerminal()) {
        given = typedPassword();
    }
    if (!given)
        return QStringLiteral("ログインパスワードが必要です。端末で入力するか、--password-file FILE で"
                              "パスワードのファイルを指定してください。");
    if (!CheckLoginPassword(setup, *given))
        return QStringLiteral("ログインパスワードが違います。何も変更しませんでした。");
    return QString();
}

#pragma once
// Where the workbook outputs find their template and put their files.
#include <QDate>
#include <QString>

struct AppState;
struct ClientSetup;

// ClientFolder + "原本Excel/在庫出力台帳.xlsx".
QString TemplateWorkbookPath(const ClientSetup& setup);
// DataFolder + "M在庫台帳/"; DataFolder + "M在庫資料/".
QString OutputFolderPath(const ClientSetup& setup);
QString DocumentsFolderPath(const ClientSetup& setup);
// "yyyy年mm月" of an output date.
QString OutputMonthText(const QDate& date);

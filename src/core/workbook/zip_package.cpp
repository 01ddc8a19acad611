/*
 * Holds a workbook's zip in memory through libzip, opened read-only over a buffer the package
 * owns. open checks the directory against the entry, part and total size limits before anything is
 * inflated, and records each entry's name, declared size and archive index in directory order.
 * Reads come from the archive, or from the replacement bytes set by replace; readInPieces uses the
 * archive alone. Writing walks the same entry list, so new parts follow the original ones, and
 * each part is either the replaced bytes or a copy of the original compressed data.
 */
#include "core/workbook/zip_package.h"

#include "core/workbook/zip_stream_writer.h"

#include <QFile>
#include <cerrno>
#include <zip.h>

ZipPackage::~ZipPackage()
{
    if (m_archive)
        zip_discard(m_archive);
}

// Maps an errno value to a WorkbookError category; on Windows EACCES counts as InUse, elsewhere as
// AccessDenied, and the conditional blocks keep it to one case label.
int WorkbookErrorForWrite(int errorCode)
{
    switch (errorCode) {
#ifdef Q_OS_WIN
    // Windows refuses the write of a file that a spreadsheet program holds open.
    case EACCES:
#endif
    case EBUSY:
    case ETXTBSY:
        return WorkbookError::InUse;
#ifndef Q_OS_WIN
    case EACCES:
#endif
    case EPERM:
    case EROFS:
        return WorkbookError::AccessDenied;
    case ENOENT:
    case ENOTDIR:
        return WorkbookError::PathNotFound;
    case ENOSPC:
    case EDQUOT:
        return WorkbookError::DiskFull;
    default:
        return WorkbookError::Internal;
    }
}

WorkbookStatus ZipPackage::open(QByteArray bytes)
{
    // The buffer source is created without taking ownership, so the archive reads m_bytes directly
    // and the bytes must stay here for the archive's whole life.
    m_bytes = std::move(bytes);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(m_bytes.constData(), zip_uint64_t(m_bytes.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return WorkbookStatus::failure(WorkbookError::Internal, QStringLiteral("zip source"));
    }
    m_archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!m_archive) {
        // A failed open leaves the source with the caller, so it is freed here.
        zip_source_free(source);
        return WorkbookStatus::failure(WorkbookError::NotAWorkbook, QStringLiteral("not a zip file"));
    }
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    if (count < 0 || count > MaxEntries)
        return WorkbookStatus::failure(WorkbookError::NotAWorkbook, QStringLiteral("too many parts"));
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(m_archive, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)
            || !(st.valid & ZIP_STAT_SIZE))
            return WorkbookStatus::failure(WorkbookError::NotAWorkbook, QStringLiteral("unreadable directory"));
        // Sizes come from the directory, so a part is refused before inflation; three parts of 400
        // MiB each pass this check but fail the total of 1024 MiB at the third.
        if (st.size > zip_uint64_t(MaxPartSize))
            return WorkbookStatus::failure(WorkbookError::NotAWorkbook, QStringLiteral("part too large"));
        total += qint64(st.size);
        if (total > MaxTotalSize)
            return WorkbookStatus::failure(WorkbookError::NotAWorkbook, QStringLiteral("package too large"));
        m_entries.push_back(Entry{st.name, qint64(st.size), i});
    }
    return WorkbookStatus::success();
}

// A linear search that returns the first entry of a duplicated name.
const ZipPackage::Entry* ZipPackage::find(const std::string& name) const
{
    for (const Entry& entry : m_entries) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

bool ZipPackage::has(const std::string& name) const
{
    return m_replaced.count(name) || find(name);
}

qint64 ZipPackage::declaredSize(const std::string& name) const
{
    const Entry* entry = find(name);
    return entry ? entry->size : -1;
}

WorkbookStatus ZipPackage::readInPieces(const std::string& name, const std::function<bool(const char*, size_t)>& take) const
{
    const auto damaged = [](const char* what) {
        return WorkbookStatus::failure(WorkbookError::NotAWorkbook, QString::fromLatin1(what));
    };
    const Entry* entry = find(name);
    // New parts (index -1) have no archive data and read as missing.
    if (!entry || entry->index < 0)
        return damaged("missing part");
    zip_file_t* file = zip_fopen_index(m_archive, zip_uint64_t(entry->index), 0);
    if (!file)
        return damaged("unreadable part");
    std::vector<char> piece(256 * 1024);
    qint64 done = 0;
    bool stopped = false;
    bool failed = false;
    for (;;) {
        const zip_int64_t n = zip_fread(file, piece.data(), piece.size());
        if (n < 0)
            failed = true;
        if (n <= 0)
            break;
        done += n;
        // The piece that runs past the declared size is never handed to take: with 100 bytes
        // declared and 120 read, the read fails with nothing passed on.
        if (done > entry->size) {
            failed = true;
            break;
        }
        if (!take(piece.data(), size_t(n))) {
            stopped = true;
            break;
        }
    }
    const bool closed = zip_fclose(file) == 0;
    // A stop asked for by take is success even though the part was not read to its end.
    if (stopped)
        return WorkbookStatus::success();
    if (failed || !closed || done != entry->size)
        return damaged("damaged part");
    return WorkbookStatus::success();
}

std::optional<std::string> ZipPackage::read(const std::string& name, WorkbookStatus& status) const
{
    // Replacement bytes win over the archive; a missing part returns std::nullopt without touching
    // status, which tells it apart from a damaged one.
    if (auto it = m_replaced.find(name); it != m_replaced.end())
        return it->second;
    const Entry* entry = find(name);
    if (!entry || entry->index < 0)
        return std::nullopt;
    zip_file_t* file = zip_fopen_index(m_archive, zip_uint64_t(entry->index), 0);
    if (!file) {
        status = WorkbookStatus::failure(WorkbookError::NotAWorkbook, QStringLiteral("unreadable part"));
        return std::nullopt;
    }
    // The declared size bounds the read: a part whose data runs on past it is cut off there and
    // then fails its checksum.
    std::string bytes(size_t(entry->size), '\0');
    zip_int64_t done = 0;
    while (done < entry->size) {
        const zip_int64_t n = zip_fread(file, bytes.data() + done, zip_uint64_t(entry->size - done));
        if (n <= 0)
            break;
        done += n;
    }
    char extra;
    // One more byte is read to detect data longer than declared.
    const bool overlong = zip_fread(file, &extra, 1) > 0;
    const bool closed = zip_fclose(file) == 0;
    if (done != entry->size || overlong || !closed) {
        status = WorkbookStatus::failure(WorkbookError::NotAWorkbook, QStringLiteral("damaged part"));
        return std::nullopt;
    }
    return bytes;
}

void ZipPackage::replace(const std::string& name, std::string bytes)
{
    // An existing part keeps its place and declared size; a new one is appended with index -1, so
    // partNames lists it last.
    if (!find(name))
        m_entries.push_back(Entry{name, qint64(bytes.size()), -1});
    m_replaced[name] = std::move(bytes);
}

std::vector<std::string> ZipPackage::partNames() const
{
    std::vector<std::string> names;
    names.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        names.push_back(entry.name);
    return names;
}

WorkbookStatus ZipPackage::writePart(ZipStreamWriter& out, const std::string& name) const
{
    if (const auto replaced = m_replaced.find(name); replaced != m_replaced.end())
        return out.add(name, replaced->second);
    const Entry* entry = find(name);
    if (!entry || entry->index < 0)
        return WorkbookStatus::failure(WorkbookError::Internal, QStringLiteral("missing part"));
    // An original part is copied as stored, without inflating it again.
    return out.copy(m_archive, zip_uint64_t(entry->index));
}

WorkbookStatus ZipPackage::save(const QString& path) const
{
    ZipStreamWriter out(path);
    if (!out.open())
        return out.status();
    for (const Entry& entry : m_entries) {
        if (WorkbookStatus written = writePart(out, entry.name); !written)
            return written;
    }
    return out.finish();
}

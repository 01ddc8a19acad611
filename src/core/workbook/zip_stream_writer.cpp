/*
 * Writes a zip archive from front to back through a FileReplacement. Each part gets a local header
 * in the output buffer m_out, and flushOut moves that buffer to the file at offset m_written once
 * it reaches OutChunk. copy() passes a template entry's compressed bytes through unchanged.
 * begin/write/end gather uncompressed bytes in m_pending, deflate them in DeflateChunk batches and
 * patch the header's checksum and sizes afterwards. Every part's Entry stays in m_entries so
 * finish() can append the directory and commit; calls go open, then one part at a time (no copy
 * between begin and end, since both use m_entries.back()), then finish.
 */
#include "core/workbook/zip_stream_writer.h"

#include "core/workbook/zip_package.h"

#include <QFileInfo>
#include <ctime>
#include <zip.h>
#include <zlib.h>

namespace {
// Bytes gathered before they go to the file, and uncompressed bytes gathered before deflating.
constexpr size_t OutChunk = 1 << 20;
constexpr size_t DeflateChunk = 256 << 10;
// Deflate's fastest level: the sheet of a large ledger is tens of megabytes of repetitive XML,
// and the higher levels cost several times the time for a few percent of size.
constexpr int DeflateLevel = 1;
constexpr uint16_t Utf8Names = 0x0800;
constexpr uint16_t Deflated = 8;
// Largest value the 32-bit size, offset and directory fields hold; any part, offset or directory
// end past it stops the writer with "workbook too large".
constexpr uint64_t Max32 = 0xffffffffu;

// Little-endian, as every zip field is: 0x1234 appends 0x34 then 0x12.
void put16(std::string& out, uint16_t value)
{
    out += char(value & 0xff);
    out += char(value >> 8);
}

void put32(std::string& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += char((value >> shift) & 0xff);
}

// The MS-DOS date and time of the zip directory, in local time as zip programs write them.
void dosTime(time_t when, uint16_t& dosTime, uint16_t& dosDate)
{
    struct tm local {};
#ifdef _WIN32
    localtime_s(&local, &when);
#else
    localtime_r(&when, &local);
#endif
    // tm_year counts from 1900, and years before 1980 have no DOS encoding, so they get the
    // earliest date.
    if (local.tm_year < 80) {
        dosTime = 0;
        dosDate = (1 << 5) | 1; // 1980-01-01
        return;
    }
    // Seconds are stored halved: 14:30:45 becomes (14 << 11) | (30 << 5) | 22, so odd seconds
    // round down.
    dosTime = uint16_t((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    dosDate = uint16_t(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
}
} // namespace

// Owns the zlib stream of the part being written; ready is set only after deflateInit2 succeeds,
// so deflateEnd never runs on a stream whose initialisation failed.
struct ZipStreamWriter::Deflater {
    z_stream stream {};
    bool ready = false;
    ~Deflater()
    {
        if (ready)
            deflateEnd(&stream);
    }
};

// The replacement takes only absolute paths.
ZipStreamWriter::ZipStreamWriter(const QString& path) : m_file(QFileInfo(path).absoluteFilePath()) {}

ZipStreamWriter::~ZipStreamWriter() = default; // an unfinished file is removed by m_file

// Keeps only the first failure, because a status that has already failed is not overwritten. It
// cancels the replacement so the file at the path is left alone, and returns the stored status.
WorkbookStatus ZipStreamWriter::fail(int error, const QString& detail)
{
    if (m_status)
        m_status = WorkbookStatus::failure(error, detail);
    m_file.cancel();
    return m_status;
}

WorkbookStatus ZipStreamWriter::failWrite(const IoResult& io)
{
    return fail(WorkbookErrorForWrite(io.errorCode), QStringLiteral("cannot write the workbook file: ") + io.detail);
}

WorkbookStatus ZipStreamWriter::open()
{
    if (const IoResult opened = m_file.open(); !opened)
        return failWrite(opened);
    // Room for a full OutChunk plus the piece that pushes it past, since the buffer is flushed
    // only after it has reached OutChunk.
    m_out.reserve(OutChunk + DeflateChunk);
    return m_status;
}

void ZipStreamWriter::put(const char* data, size_t size)
{
    m_out.append(data, size);
}

// Writes the whole buffer at offset m_written, so m_out always begins exactly at that file offset;
// end() relies on this to tell whether a header is still buffered.
WorkbookStatus ZipStreamWriter::flushOut()
{
    if (!m_status || m_out.empty())
        return m_status;
    if (const IoResult written = m_file.write(qint64(m_written), m_out.data(), qint64(m_out.size())); !written)
        return failWrite(written);
    m_written += m_out.size();
    m_out.clear();
    return m_status;
}

// Thirty fixed bytes and then the name. The checksum sits 14 bytes in (4 signature, 2 version, 2
// flags, 2 method, 2 time, 2 date), and the compressed and uncompressed sizes follow it; end()
// patches exactly these 12 bytes.
void ZipStreamWriter::putHeader(const Entry& entry)
{
    std::string header;
    put32(header, 0x04034b50);
    put16(header, 20);
    put16(header, Utf8Names);
    put16(header, entry.method);
    put16(header, entry.time);
    put16(header, entry.date);
    put32(header, entry.crc);
    put32(header, uint32_t(entry.compressedSize));
    put32(header, uint32_t(entry.size));
    put16(header, uint16_t(entry.name.size()));
    put16(header, 0);
    header += entry.name;
    put(header.data(), header.size());
}

WorkbookStatus ZipStreamWriter::copy(zip* source, uint64_t index)
{
    if (!m_status)
        return m_status;
    zip_stat_t st;
    const zip_uint64_t needed = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
    // Entries lacking any needed stat field are refused, and so are encrypted ones, since the
    // stored bytes are copied without being decoded.
    if (zip_stat_index(source, index, 0, &st) != 0 || (st.valid & needed) != needed
        || ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE))
        return fail(WorkbookError::Internal, QStringLiteral("unreadable part of the template"));
    Entry entry;
    entry.name = st.name;
    entry.method = uint16_t(st.comp_method);
    // The source entry's time when libzip reports one, otherwise now.
    dosTime((st.valid & ZIP_STAT_MTIME) ? st.mtime : std::time(nullptr), entry.time, entry.date);
    entry.crc = st.crc;
    entry.compressedSize = st.comp_size;
    entry.size = st.size;
    // The header starts where the next byte will land: bytes already in the file plus those still
    // buffered.
    entry.offset = m_written + m_out.size();
    // Checked before the header goes out, because the header and directory fields are 32 bits wide
    // and would truncate these values.
    if (entry.size > Max32 || entry.compressedSize > Max32 || entry.offset > Max32)
        return fail(WorkbookError::Internal, QStringLiteral("workbook too large"));
    putHeader(entry);
    // ZIP_FL_COMPRESSED reads the stored bytes as they are, so the method, checksum and sizes
    // taken from the stat still describe them.
    zip_file_t* file = zip_fopen_index(source, index, ZIP_FL_COMPRESSED);
    if (!file)
        return fail(WorkbookError::Internal, QStringLiteral("unreadable part of the template"));
    char piece[64 * 1024];
    uint64_t done = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(file, piece, sizeof piece);
        if (n <= 0) {
            // A read error sets done to a value no size can equal, so the check below reports a
            // damaged part.
            if (n < 0)
                done = ~uint64_t(0);
            break;
        }
        done += uint64_t(n);
        put(piece, size_t(n));
        // A failed flush sets m_status; the loop stops and the failure is returned only after the
        // source file is closed.
        if (m_out.size() >= OutChunk && !flushOut())
            break;
    }
    zip_fclose(file);
    if (!m_status)
        return m_status;
    // A short read, e.g. 1000 bytes stored but 900 read, fails the copy as damaged.
    if (done != entry.compressedSize)
        return fail(WorkbookError::Internal, QStringLiteral("damaged part of the template"));
    m_entries.push_back(std::move(entry));
    return m_status;
}

WorkbookStatus ZipStreamWriter::begin(const std::string& name)
{
    if (!m_status)
        return m_status;
    Entry entry;
    entry.name = name;
    entry.method = Deflated;
    dosTime(std::time(nullptr), entry.time, entry.date);
    // crc32 with a null buffer returns the initial checksum, which deflatePending extends batch by
    // batch.
    entry.crc = uint32_t(crc32(0, nullptr, 0));
    entry.offset = m_written + m_out.size();
    if (entry.offset > Max32)
        return fail(WorkbookError::Internal, QStringLiteral("workbook too large"));
    putHeader(entry); // checksum and sizes are filled in by end()
    // Pushed now so that deflatePending and end() can work on m_entries.back().
    m_entries.push_back(std::move(entry));
    m_deflater = std::make_unique<Deflater>();
    // Negative window bits give raw deflate data without the zlib header and trailer, which is
    // what a zip part holds.
    if (deflateInit2(&m_deflater->stream, DeflateLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return fail(WorkbookError::Internal, QStringLiteral("deflate"));
    m_deflater->ready = true;
    m_pending.reserve(DeflateChunk * 2);
    return m_status;
}

WorkbookStatus ZipStreamWriter::deflatePending(bool last)
{
    if (!m_status)
        return m_status;
    Entry& entry = m_entries.back();
    z_stream& z = m_deflater->stream;
    // The checksum and the uncompressed size cover the bytes before deflating.
    entry.crc = uint32_t(crc32(entry.crc, reinterpret_cast<const Bytef*>(m_pending.data()), uInt(m_pending.size())));
    entry.size += m_pending.size();
    z.next_in = reinterpret_cast<Bytef*>(m_pending.data());
    z.avail_in = uInt(m_pending.size());
    char piece[128 * 1024];
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(piece);
        z.avail_out = uInt(sizeof piece);
        // Z_NO_FLUSH lets zlib hold input back for later calls; Z_FINISH drains everything and
        // ends the stream.
        const int result = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
        if (result == Z_STREAM_ERROR)
            return fail(WorkbookError::Internal, QStringLiteral("deflate"));
        const size_t produced = sizeof piece - z.avail_out;
        put(piece, produced);
        entry.compressedSize += produced;
        if (m_out.size() >= OutChunk && !flushOut())
            return m_status;
        // Without finishing, a batch is done when all input is taken and zlib left room in the
        // piece; a full piece may mean more output is waiting, so the loop goes round again.
        // Finishing waits for Z_STREAM_END, which can take several pieces.
        if (last ? result == Z_STREAM_END : (z.avail_in == 0 && z.avail_out != 0))
            break;
    }
    m_pending.clear();
    return m_status;
}

WorkbookStatus ZipStreamWriter::write(std::string_view bytes)
{
    if (!m_status)
        return m_status;
    // Bytes gather until DeflateChunk so that zlib works on large batches; a smaller write only
    // appends.
    m_pending.append(bytes);
    if (m_pending.size() >= DeflateChunk)
        return deflatePending(false);
    return m_status;
}

WorkbookStatus ZipStreamWriter::end()
{
    // Runs even with an empty m_pending, because Z_FINISH still has to end the stream.
    if (!deflatePending(true))
        return m_status;
    // Destroying the deflater calls deflateEnd; the next begin() makes a new one.
    m_deflater.reset();
    const Entry& entry = m_entries.back();
    if (entry.size > Max32 || entry.compressedSize > Max32)
        return fail(WorkbookError::Internal, QStringLiteral("workbook too large"));
    // The checksum and the sizes in the part's header, now that they are known.
    std::string known;
    put32(known, entry.crc);
    put32(known, uint32_t(entry.compressedSize));
    put32(known, uint32_t(entry.size));
    // The checksum field lies 14 bytes into the header; a header at offset 5000, for example, gets
    // its 12 bytes at 5014.
    const uint64_t at = entry.offset + 14;
    // flushOut always writes all of m_out, so the header is either wholly buffered or wholly in
    // the file. A buffered header is patched in place at at - m_written. Otherwise the buffer is
    // written first and the 12 bytes go straight to the file.
    if (at >= m_written) {
        m_out.replace(size_t(at - m_written), known.size(), known);
    } else {
        if (!flushOut())
            return m_status;
        if (const IoResult written = m_file.write(qint64(at), known.data(), qint64(known.size())); !written)
            return failWrite(written);
    }
    return m_status;
}

WorkbookStatus ZipStreamWriter::add(const std::string& name, std::string_view bytes)
{
    if (!begin(name) || !write(bytes))
        return m_status;
    return end();
}

WorkbookStatus ZipStreamWriter::finish()
{
    if (!m_status)
        return m_status;
    // The directory starts after every part, at the next byte to be written.
    const uint64_t start = m_written + m_out.size();
    std::string directory;
    // One record per part, in writing order, repeating its local header's values plus the header's
    // offset.
    for (const Entry& entry : m_entries) {
        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, Utf8Names);
        put16(directory, entry.method);
        put16(directory, entry.time);
        put16(directory, entry.date);
        put32(directory, entry.crc);
        put32(directory, uint32_t(entry.compressedSize));
        put32(directory, uint32_t(entry.size));
        put16(directory, uint16_t(entry.name.size()));
        put16(directory, 0); // extra field
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, 0); // external attributes
        put32(directory, uint32_t(entry.offset));
        directory += entry.name;
    }
    const uint64_t size = directory.size();
    // The end record holds the entry count in 16 bits and the directory's size and start in 32
    // bits, so 70000 parts, or a directory ending past 4 GiB, stop here.
    if (m_entries.size() > 0xffff || start + size > Max32)
        return fail(WorkbookError::Internal, QStringLiteral("workbook too large"));
    put32(directory, 0x06054b50);
    put16(directory, 0); // this disk
    put16(directory, 0); // the directory's disk
    put16(directory, uint16_t(m_entries.size()));
    put16(directory, uint16_t(m_entries.size()));
    put32(directory, uint32_t(size));
    put32(directory, uint32_t(start));
    put16(directory, 0); // comment
    put(directory.data(), directory.size());
    // Everything is flushed before commit(), so the file that replaces the old one ends with the
    // directory.
    if (!flushOut())
        return m_status;
    if (const IoResult placed = m_file.commit(); !placed)
        return failWrite(placed);
    return m_status;
}

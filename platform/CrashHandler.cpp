/*
 * Turns a fatal signal into a report written from an alternate signal stack with async-signal-safe
 * calls only. Setup functions fill globals ahead of time: the log descriptor and path, the copy
 * folder, the product name and an optional writer. onSignal lets one thread through, maps the
 * signal to an exception code, formats the text with Text into static buffers, and sends it to the
 * writer or the log and then to stderr. saveLogCopy then closes the log and copies it to a dated
 * file before _exit(255). Each thread needs install or prepareThread called on it before it
 * faults.
 */
#include "platform/CrashHandler.h"

#include "platform/Clock.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

namespace plat {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kPathSize = 4096;
// 256 KiB for each thread's alternate stack, which the handler runs on.
constexpr std::size_t kStackSize = 256 * 1024;

// Everything the handler reads is set up before a crash.
std::atomic<int> gLogFd{-1};
// Filled by setLogFile and read by saveLogCopy when it copies the log.
char gLogPath[kPathSize];
char gCopyFolder[kPathSize];
char gProduct[256];
// Atomics let setup code on one thread publish values that a handler on another thread reads
// without locks.
std::atomic<CrashHandler::Writer> gWriter{nullptr};
std::atomic<void*> gWriterUser{nullptr};
// The thread id of the reporting thread, or 0 while no thread has crashed.
std::atomic<long> gCrashingThread{0};

constexpr char kBanner[] = "\r\n\r\n-----------FATAL ERROR-----------\r\n";
constexpr char kBannerEnd[] = "\r\n------------------------------------\r\n";
constexpr char kExited[] = "PROGRAM EXITED WITH UNHANDLED EXCEPTION\n";
constexpr char kSaving[] = "\r\n------------\r\nSaving off log file to ";

struct ExceptionName {
    std::uint32_t code;
    const char* name;
};

// Searched by describe; any code missing here is reported as UNKNOWN_EXCEPTION.
constexpr ExceptionName kNames[] = {
    {0x80000001u, "GUARD_PAGE"},
    {0x80000002u, "DATATYPE_MISALIGNMENT"},
    {0x80000003u, "BREAKPOINT"},
    {0x80000004u, "SINGLE_STEP"},
    {0xC0000005u, "ACCESS_VIOLATION"},
    {0xC0000006u, "IN_PAGE_ERROR"},
    {0xC0000008u, "INVALID_HANDLE"},
    {0xC000001Du, "ILLEGAL_INSTRUCTION"},
    {0xC0000025u, "NONCONTINUABLE_EXCEPTION"},
    {0xC0000026u, "INVALID_DISPOSITION"},
    {0xC000008Cu, "ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008Du, "FLT_DENORMAL_OPERAND"},
    {0xC000008Eu, "FLT_DIVIDE_BY_ZERO"},
    {0xC000008Fu, "FLT_INEXACT_RESULT"},
    {0xC0000090u, "FLT_INVALID_OPERATION"},
    {0xC0000091u, "FLT_OVERFLOW"},
    {0xC0000092u, "FLT_STACK_CHECK"},
    {0xC0000093u, "FLT_UNDERFLOW"},
    {0xC0000094u, "INT_DIVIDE_BY_ZERO"},
    {0xC0000095u, "INT_OVERFLOW"},
    {0xC0000096u, "PRIV_INSTRUCTION"},
    {0xC00000FDu, "STACK_OVERFLOW"},
    // Codes outside the table above, described by our own names.
    {0x40000015u, "FATAL_APP_EXIT"},
};

constexpr std::uint32_t kAccessViolation = 0xC0000005u;
constexpr std::uint32_t kFatalAppExit = 0x40000015u;

// A bounded text builder over a fixed buffer; no allocation, no locale.
struct Text {
    char* out;
    std::size_t size;
    std::size_t length = 0;

    Text(char* buffer, std::size_t capacity) : out(buffer), size(capacity)
    {
        if (size > 0) {
            out[0] = '\0';
        }
    }
    void add(const char* s)
    {
        while (*s != '\0') {
            addChar(*s++);
        }
    }
    void addChar(char c)
    {
        // Keeps one byte for the terminator, so once the buffer is full, further characters are
        // silently dropped and the text stays terminated; with size 0 nothing is ever written.
        if (length + 1 < size) {
            out[length++] = c;
            out[length] = '\0';
        }
    }
    void addHex(std::uint64_t value, int digits, bool upper)
    {
        const char* hex = upper ? "0123456789ABCDEF" : "0123456789abcdef";
        // Writes exactly digits nibbles, most significant first, padding with zeros or dropping
        // higher nibbles.
        for (int i = digits - 1; i >= 0; --i) {
            addChar(hex[(value >> (4 * i)) & 0xF]);
        }
    }
    // Lower-case hex without leading zeros, as printf's %x.
    void addHexShort(std::uint32_t value)
    {
        int digits = 1;
        // Counts significant nibbles: 0x15 stops at 2 digits and prints "15", and 0 still prints
        // one "0".
        while (digits < 8 && (value >> (4 * digits)) != 0) {
            ++digits;
        }
        addHex(value, digits, false);
    }
    void addTwoDigits(int value)
    {
        // Only the last two decimal digits are kept: 7 prints "07" and 123 prints "23".
        addChar(static_cast<char>('0' + value / 10 % 10));
        addChar(static_cast<char>('0' + value % 10));
    }
};

void writeAll(int fd, const char* text, std::size_t length)
{
    // Loops because write may accept fewer bytes than asked; an error or a zero-byte write ends
    // the loop quietly.
    while (length > 0) {
        const ssize_t n = write(fd, text, length);
        if (n <= 0) {
            return;
        }
        text += n;
        length -= static_cast<std::size_t>(n);
    }
}

bool copyFile(const char* from, const char* to)
{
    // Uses only open, read, write and close with a stack buffer and no allocation, so the signal
    // handler can call it.
    const int in = open(from, O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return false;
    }
    const int out = open(to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        close(in);
        return false;
    }
    char buffer[8192];
    bool ok = true;
    for (;;) {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            ok = false;
            break;
        }
        writeAll(out, buffer, static_cast<std::size_t>(n));
    }
    close(in);
    close(out);
    return ok;
}

struct AltStack {
    void* memory = nullptr;
    // Runs when the thread_local storage is destroyed at thread exit; the alternate stack is
    // disabled before unmapping, so a later signal on that thread cannot land on freed memory.
    ~AltStack()
    {
        if (memory != nullptr) {
            stack_t disable{};
            disable.ss_flags = SS_DISABLE;
            sigaltstack(&disable, nullptr);
            munmap(memory, kStackSize);
        }
    }
};

// One per thread, because sigaltstack sets the alternate stack of the calling thread only.
thread_local AltStack tAltStack;

struct FaultDetails {
    bool write = false;
    bool stackOverflow = false;
    std::uintptr_t instruction = 0;
};

FaultDetails readContext(int signal, const siginfo_t* info, const void* context)
{
    FaultDetails details;
#if defined(__x86_64__)
    const auto* uc = static_cast<const ucontext_t*>(context);
    details.instruction = static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
    // Bit 1 of the page-fault error code: the access was a write.
    details.write = (uc->uc_mcontext.gregs[REG_ERR] & 2) != 0;
    if (signal == SIGSEGV) {
        // A fault just below or at the stack pointer is the stack running out.
        const auto sp = static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RSP]);
        const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
        // Counts as a stack overflow when the fault address lies between 64 KiB below the stack
        // pointer and 256 bytes above it; for example, sp = 0x7000 with address 0x6ff8 qualifies.
        details.stackOverflow = address + 65536 >= sp && address <= sp + 256;
    }
#else
    (void)signal;
    (void)context;
    // Off x86-64, only si_addr is recorded, as the instruction address; write and stackOverflow
    // stay false.
    details.instruction = reinterpret_cast<std::uintptr_t>(info->si_addr);
#endif
    return details;
}

void onSignal(int signal, siginfo_t* info, void* context)
{
    const long self = static_cast<long>(syscall(SYS_gettid));
    long expected = 0;
    // The first thread to arrive swaps its id in and reports; any later arrival finds a non-zero
    // id.
    if (!gCrashingThread.compare_exchange_strong(expected, self)) {
        if (expected == self) {
            _exit(255); // a fault inside the report itself
        }
        for (;;) {
            pause(); // another thread reports; it ends the process
        }
    }

    const FaultDetails details = readContext(signal, info, context);
    const std::uint32_t code = CrashHandler::exceptionCode(signal, info->si_code, details.stackOverflow);
    const auto faultAddress = reinterpret_cast<std::uintptr_t>(info->si_addr);
    // When no instruction address was read, the report falls back to the fault address.
    const std::uintptr_t where = details.instruction != 0 ? details.instruction : faultAddress;
    // Static buffers keep the report off the alternate stack; only the one thread that won the
    // exchange above ever writes them.
    static char description[256];
    CrashHandler::describe(code, details.write, faultAddress, where, description, sizeof description);

    static char report[512];
    Text text(report, sizeof report);
    text.add(kBanner);
    text.add(description);
    text.add(kBannerEnd);

    const int fd = gLogFd.load();
    // A registered writer takes the banner instead of the log file, but the exit line below still
    // goes to the log file when one is open.
    if (CrashHandler::Writer writer = gWriter.load()) {
        writer(report, text.length, gWriterUser.load());
    } else if (fd >= 0) {
        writeAll(fd, report, text.length);
    }

    // The console copy uses "\n" line ends and no closing rule line.
    static char plain[512];
    Text console(plain, sizeof plain);
    console.add("\n-----------FATAL ERROR-----------\n");
    console.add(description);
    console.add("\n");
    writeAll(STDERR_FILENO, plain, console.length);

    if (fd >= 0) {
        writeAll(fd, kExited, sizeof kExited - 1);
    }
    // Closes the log and copies it; _exit then ends the process without running atexit handlers or
    // destructors.
    CrashHandler::saveLogCopy();
    _exit(255);
}

} // namespace

std::uint32_t CrashHandler::exceptionCode(int signal, int code, bool stackOverflow)
{
    switch (signal) {
    case SIGSEGV:
        // SIGSEGV is split by readContext's stack test; SIGABRT and any unlisted signal fall to
        // the default, FATAL_APP_EXIT.
        return stackOverflow ? 0xC00000FDu : kAccessViolation;
    case SIGBUS:
        return code == BUS_ADRALN ? 0x80000002u : 0xC0000006u;
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV:
            return 0xC0000094u;
        case FPE_INTOVF:
            return 0xC0000095u;
        case FPE_FLTDIV:
            return 0xC000008Eu;
        case FPE_FLTOVF:
            return 0xC0000091u;
        case FPE_FLTUND:
            return 0xC0000093u;
        case FPE_FLTRES:
            return 0xC000008Fu;
        case FPE_FLTSUB:
            return 0xC000008Cu;
        default:
            // Any other SIGFPE code, FPE_FLTINV among them, maps to FLT_INVALID_OPERATION.
            return 0xC0000090u;
        }
    case SIGILL:
        return code == ILL_PRVOPC || code == ILL_PRVREG ? 0xC0000096u : 0xC000001Du;
    case SIGTRAP:
        return 0x80000003u;
    default:
        return kFatalAppExit;
    }
}

std::size_t CrashHandler::describe(std::uint32_t code, bool write, std::uintptr_t faultAddress,
                                   std::uintptr_t instructionAddress, char* out, std::size_t size)
{
    Text text(out, size);
    // Two hex digits per address byte, so 16 on a 64-bit build.
    const int digits = static_cast<int>(sizeof(std::uintptr_t) * 2);
    if (code == kAccessViolation) {
        text.add("Access Violation trying to ");
        text.add(write ? "write to" : "read from");
        text.add(" 0x");
        // For example, a write to 0x10 on a 64-bit build gives "Access Violation trying to write
        // to 0x0000000000000010"; access violations show neither the instruction address nor the
        // code.
        text.addHex(faultAddress, digits, true);
        return text.length;
    }
    const char* name = "UNKNOWN_EXCEPTION";
    for (const ExceptionName& entry : kNames) {
        if (entry.code == code) {
            name = entry.name;
            break;
        }
    }
    text.add(name);
    text.add(" at 0x");
    // For example, code 0xC0000094 at 0x401000 gives "INT_DIVIDE_BY_ZERO at 0x0000000000401000,
    // code 0xc0000094", with the code in lower case.
    text.addHex(instructionAddress, digits, true);
    text.add(", code 0x");
    text.addHexShort(code);
    return text.length;
}

std::size_t CrashHandler::copyName(std::int64_t unixSeconds, char* out, std::size_t size)
{
    // Seconds become milliseconds for fromUnixMillis, so the fields are UTC; for example, 0 with
    // product "Game" gives "Game_700101_000000.log".
    const DateTime t = DateTime::fromUnixMillis(unixSeconds * 1000);
    Text text(out, size);
    text.add(gProduct);
    text.addChar('_');
    text.addTwoDigits(t.year % 100);
    text.addTwoDigits(t.month);
    text.addTwoDigits(t.day);
    text.addChar('_');
    text.addTwoDigits(t.hour);
    text.addTwoDigits(t.minute);
    text.addTwoDigits(t.second);
    text.add(".log");
    return text.length;
}

bool CrashHandler::install()
{
    // Returns before changing any handler when the calling thread's alternate stack cannot be set
    // up.
    if (!prepareThread()) {
        return false;
    }
    struct sigaction action {};
    action.sa_sigaction = &onSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // Each handled signal is added to the mask, so it stays blocked while the handler runs.
    sigemptyset(&action.sa_mask);
    for (int s : kSignals) {
        sigaddset(&action.sa_mask, s);
    }
    bool ok = true;
    for (int s : kSignals) {
        // Tries every signal even after a failure; the result is false if any one of them failed.
        ok = sigaction(s, &action, nullptr) == 0 && ok;
    }
    return ok;
}

bool CrashHandler::prepareThread()
{
    // A second call on the same thread keeps the existing stack.
    if (tAltStack.memory != nullptr) {
        return true;
    }
    void* memory = mmap(nullptr, kStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        return false;
    }
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = kStackSize;
    // If the kernel refuses the stack, the mapping is released and the thread keeps no record of
    // it.
    if (sigaltstack(&stack, nullptr) != 0) {
        munmap(memory, kStackSize);
        return false;
    }
    tAltStack.memory = memory;
    return true;
}

void CrashHandler::uninstall()
{
    for (int s : kSignals) {
        // Only the handlers are reset; the alternate stacks stay until their threads end.
        signal(s, SIG_DFL);
    }
}

void CrashHandler::setWriter(Writer writer, void* user)
{
    // The user value is stored before the writer, so a handler that sees the new writer also sees
    // its user value.
    gWriterUser.store(user);
    gWriter.store(writer);
}

void CrashHandler::setLogFile(int fd, const char* path)
{
    // The descriptor is cleared before the path is rewritten, so a crash during the update finds
    // no log file instead of a half-copied path. A negative fd, a null path or a path of 4096
    // bytes or more leaves no log set.
    gLogFd.store(-1);
    gLogPath[0] = '\0';
    if (fd >= 0 && path != nullptr && std::strlen(path) < kPathSize) {
        std::memcpy(gLogPath, path, std::strlen(path) + 1);
        gLogFd.store(fd);
    }
}

int CrashHandler::logFd()
{
    return gLogFd.load();
}

bool CrashHandler::setCrashCopy(const char* folder, const char* product)
{
    const std::size_t folderLength = std::strlen(folder);
    const std::size_t productLength = std::strlen(product);
    // folder + "/" + product + "_yyMMdd_HHmmss.log"
    if (productLength >= sizeof gProduct || folderLength + 1 + productLength + 19 >= kPathSize) {
        return false;
    }
    std::memcpy(gCopyFolder, folder, folderLength + 1);
    std::memcpy(gProduct, product, productLength + 1);
    return true;
}

bool CrashHandler::saveLogCopy()
{
    // exchange hands the descriptor to one caller only, so a repeated call returns false instead
    // of writing to it or closing it twice.
    const int fd = gLogFd.exchange(-1);
    if (fd < 0) {
        return false;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    static char name[320];
    copyName(now.tv_sec, name, sizeof name);
    static char copyPath[kPathSize + 320];
    Text path(copyPath, sizeof copyPath);
    // With no folder set, the copy path is the bare file name.
    if (gCopyFolder[0] != '\0') {
        path.add(gCopyFolder);
        path.addChar('/');
    }
    path.add(name);

    static char line[kPathSize + 400];
    Text saving(line, sizeof line);
    saving.add(kSaving);
    saving.add(copyPath);
    writeAll(fd, line, saving.length);
    close(fd);
    // The log is closed before copying, so the copy includes the "Saving off" line; copyFile
    // reopens the log by its path.
    return copyFile(gLogPath, copyPath);
}

} // namespace plat

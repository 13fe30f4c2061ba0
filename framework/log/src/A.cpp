/*
 * Assembles marked-up log lines and hands them to a replaceable console. The log, warning and
 * error entry points fill a Line and call Print, which asks Passes whether the line is wanted,
 * builds it in one shared string and writes it out. Assert builds its own shorter line in the same
 * string. One non-recursive mutex covers the string and the console calls, so neither a console
 * nor a text's append function may log from inside its call.
 */
#include "framework/A.h"

#include "platform/core/Log.h"

#include <cstring>
#include <mutex>

namespace
{

constexpr std::string_view kEditorPrefix = "[Editor] ";
constexpr std::string_view kVerboseColor = "<color=#666666>";
constexpr std::string_view kSenderColor = "<color=#6b854a>";
constexpr std::string_view kImportantSenderColor = "<color=#785814>";
constexpr std::string_view kVerboseSenderColor = "<color=#6b854a>";
constexpr std::string_view kImportantBadge = "<b><color=#f4c560><size=14>★ </size></color></b>";
constexpr std::string_view kSenderSeparator = "</color> ► ";

// Without it the line buffer is reused by whichever thread logs; the lock keeps one line at a time.
std::mutex& BuilderLock()
{
    static std::mutex lock;
    return lock;
}

// Print and Assert append without clearing first, so each has to leave the string empty for the
// next line. Use it only while holding BuilderLock.
std::string& Builder()
{
    static std::string builder = [] {
        std::string text;
        text.reserve(512);
        return text;
    }();
    return builder;
}

// The same removal as the pattern "<[^>]*>": each "<" up to the next ">"; a "<" with no later ">" stays.
void StripTags(std::string& aText)
{
    // Works in place: write never passes read, so the text still to be searched is intact. For
    // "x<1>y<z", read jumps from 1 to 4, "y" moves to index 1, the last "<" is kept, and the size
    // becomes 4.
    std::size_t write = 0;
    std::size_t read = 0;
    while (read < aText.size())
    {
        if (aText[read] == '<')
        {
            const std::size_t close = aText.find('>', read + 1);
            if (close != std::string::npos)
            {
                read = close + 1;
                continue;
            }
        }
        aText[write++] = aText[read++];
    }
    aText.resize(write);
}

// Used while no console is set. It drops the context, and with NDEBUG defined it discards
// assertions.
class DefaultConsole final : public ZilLogConsole
{
public:
    void Write(Kind aKind, std::string_view aLine, ZilLogContext) override
    {
        const platform::LogLevel level = aKind == Kind::Error     ? platform::LogLevel::Error
                                         : aKind == Kind::Warning ? platform::LogLevel::Warning
                                                                  : platform::LogLevel::Info;
        platform::Log(level, "game", aLine);
    }
    void Assert(std::string_view aLine, ZilLogContext aContext) override
    {
#ifndef NDEBUG
        Write(Kind::Error, aLine, aContext);
#else
        (void)aLine;
        (void)aContext;
#endif
    }
    void Pause() override {}
};

DefaultConsole gDefaultConsole;
std::atomic<ZilLogConsole*> gConsole{nullptr};

} // namespace

ZilLogText& ZilLogText::operator=(const ZilLogText& aOther)
{
    if (this == &aOther)
    {
        return *this;
    }
    _present = aOther._present;
    _object = aOther._object;
    _append = aOther._append;
    std::memcpy(_buffer, aOther._buffer, sizeof(_buffer));
    const char* begin = aOther._buffer;
    // A view into aOther's own buffer is moved to the same offset in this one, say 3 bytes in;
    // copied as it is, it would keep pointing into aOther. A view of outside characters still
    // refers to them, so they must outlive the copy.
    if (aOther._view.data() >= begin && aOther._view.data() < begin + sizeof(aOther._buffer))
    {
        _view = std::string_view(_buffer + (aOther._view.data() - begin), aOther._view.size());
    }
    else
    {
        _view = aOther._view;
    }
    return *this;
}

// The append function takes precedence over the stored view. Print gets here only after Passes, so
// a filtered line does not pay for turning its object into text.
void ZilLogText::AppendTo(std::string& aOut) const
{
    if (!_present)
    {
        return;
    }
    if (_append != nullptr)
    {
        _append(_object, aOut);
    }
    else
    {
        aOut += _view;
    }
}

// Null brings back the default console. Print and Assert hold the lock throughout their console
// calls, so once this returns neither is still using the previous console.
void A::SetConsole(ZilLogConsole* aConsole)
{
    std::lock_guard<std::mutex> guard(BuilderLock());
    gConsole = aConsole;
}

ZilLogConsole& A::Console()
{
    ZilLogConsole* console = gConsole.load();
    return console != nullptr ? *console : gDefaultConsole;
}

// Runs before the lock is taken, so unwanted lines do not wait for other threads. With enabled
// off, forced lines are dropped too.
bool A::Passes(const Line& aLine)
{
    if (!enabled)
    {
        return false;
    }
    const Verbosity level = aLine.IsEditor ? editorVerbosity.load() : verbosity.load();
    switch (level)
    {
    case Verbosity::None:
        return aLine.Force;
    // Force is not consulted here: plain lines, warnings and errors pass as long as they are not
    // verbose.
    case Verbosity::Normal:
        return !aLine.IsVerbose;
    case Verbosity::ErrorsAndWarnings:
        return aLine.Kind != LogKind::Normal || aLine.Force;
    case Verbosity::Errors:
        return aLine.Kind == LogKind::Error || aLine.Force;
    case Verbosity::Verbose:
        return true;
    }
    return true;
}

// Nests the tags from the outside in: importance, line colour, sender colour, and closes them in
// reverse. With Importance 1, sender "S", message "Hi" and stripHtmlTags on, the console gets "★ S
// ► Hi".
void A::Print(const Line& aLine, const ZilLogText& aSender, const ZilLogText& aMessage, std::string_view aHexColor,
              ZilLogContext aContext)
{
    if (!Passes(aLine))
    {
        return;
    }
    std::lock_guard<std::mutex> guard(BuilderLock());
    std::string& text = Builder();
    std::string_view closing;
    // Level 0 adds a size tag to the bold, level 1 is bold only, and the -1 of the ordinary entry
    // points gets no badge.
    if (aLine.Importance == 0 || aLine.Importance == 1)
    {
        text += kImportantBadge;
        text += aLine.Importance == 1 ? "<b>" : "<size=14><b>";
        closing = aLine.Importance == 1 ? "</b>" : "</b></size>";
    }
    bool colorOpened = false;
    if (aLine.IsVerbose)
    {
        text += kVerboseColor;
        colorOpened = true;
    }
    else if (!aHexColor.empty())
    {
        text += "<color=";
        // The '#' is optional: "ff0000" and "#ff0000" give the same tag. front() relies on the
        // emptiness test above.
        if (aHexColor.front() != '#')
        {
            text += '#';
        }
        text += aHexColor;
        text += '>';
        colorOpened = true;
    }
    if (aLine.IsEditor)
    {
        text += kEditorPrefix;
    }
    if (aSender.IsPresent())
    {
        const bool important = aLine.Importance >= 0 && !aLine.IsVerbose;
        text += important ? kImportantSenderColor : (aLine.IsVerbose ? kVerboseSenderColor : kSenderColor);
        aSender.AppendTo(text);
        text += kSenderSeparator;
    }
    aMessage.AppendTo(text);
    if (colorOpened)
    {
        text += "</color>";
    }
    text += closing;
    if (stripHtmlTags)
    {
        StripTags(text);
    }
    // The console gets a view of the shared string, which is cleared right after, so it must copy
    // what it wants to keep.
    Console().Write(aLine.Kind, text, aContext);
    text.clear();
}

// The Line values are, in order, importance, editor, kind, verbose and force. The other callers of
// Print differ in these and in whether they pass on a colour.
void A::Log(const ZilLogText& aMessage, const ZilLogText& aSender, ZilLogContext aContext, std::string_view aHexColor)
{
    Print({-1, false, LogKind::Normal, false, false}, aSender, aMessage, aHexColor, aContext);
}

void A::LogForce(const ZilLogText& aMessage, const ZilLogText& aSender, ZilLogContext aContext,
                 std::string_view aHexColor)
{
    Print({-1, false, LogKind::Normal, false, true}, aSender, aMessage, aHexColor, aContext);
}

void A::Verbose(const ZilLogText& aMessage, const ZilLogText& aSender, ZilLogContext aContext)
{
    Print({-1, false, LogKind::Normal, true, false}, aSender, aMessage, {}, aContext);
}

void A::Warning(const ZilLogText& aMessage, const ZilLogText& aSender, ZilLogContext aContext)
{
    Print({-1, false, LogKind::Warning, false, false}, aSender, aMessage, {}, aContext);
}

void A::Error(const ZilLogText& aMessage, const ZilLogText& aSender, ZilLogContext aContext)
{
    Print({-1, false, LogKind::Error, false, false}, aSender, aMessage, {}, aContext);
}

// Bypasses Passes, so the verbosity levels do not filter assertions, though enabled does. Pause
// comes after the text is delivered, with the lock still held.
void A::Assert(bool aCondition, const ZilLogText& aMessage, const ZilLogText& aSender, ZilLogContext aContext,
               bool aBreak)
{
    if (!aCondition || !enabled)
    {
        return;
    }
    std::lock_guard<std::mutex> guard(BuilderLock());
    std::string& text = Builder();
    if (aSender.IsPresent())
    {
        text += "<b>";
        aSender.AppendTo(text);
        text += "</b>";
        text += " ► ";
    }
    aMessage.AppendTo(text);
    if (stripHtmlTags)
    {
        StripTags(text);
    }
    Console().Assert(text, aContext);
    text.clear();
    if (aBreak)
    {
        Console().Pause();
    }
}

void A::Important::Log(const ZilLogText& aMessage, const ZilLogText& aSender, ZilLogContext aContext,
                       std::string_view aHexColor)
{
    Print({1, false, LogKind::Normal, false, false}, aSender, aMessage, aHexColor, aContext);
}

void A::Important::LogForce(const ZilLogText& aMessage, const ZilLogText& aSender, ZilLogContext aContext,
                            std::string_view aHexColor)
{
    Print({1, false, LogKind::Normal, false, true}, aSender, aMessage, aHexColor, aContext);
}

void A::Important::High(const ZilLogText& aMessage, const ZilLogText& aSender, ZilLogContext aContext,
                        std::string_view aHexColor)
{
    Print({0, false, LogKind::Normal, false, false}, aSender, aMessage, aHexColor, aContext);
}

void A::Important::HighForce(const ZilLogText& aMessage, const ZilLogText& aSender, ZilLogContext aContext,
                             std::string_view aHexColor)
{
    Print({0, false, LogKind::Normal, false, true}, aSender, aMessage, aHexColor, aContext);
}

void A::Editor::Log(const ZilLogText& aMessage, const ZilLogText& aSender, ZilLogContext aContext,
                    std::string_view aHexColor)
{
    Print({-1, true, LogKind::Normal, false, false}, aSender, aMessage, aHexColor, aContext);
}

void A::Editor::LogForce(const ZilLogText& aMessage, const ZilLogText& aSender, ZilLogContext aContext,
                         std::string_view aHexColor)
{
    Print({-1, true, LogKind::Normal, false, true}, aSender, aMessage, aHexColor, aContext);
}

// The colour is ignored because Print gives verbose lines a fixed one that would win anyway.
void A::Editor::Verbose(const ZilLogText& aMessage, const ZilLogText& aSender, ZilLogContext aContext,
                        std::string_view)
{
    Print({-1, true, LogKind::Normal, true, false}, aSender, aMessage, {}, aContext);
}

void A::Editor::Warning(const ZilLogText& aMessage, const ZilLogText& aSender, ZilLogContext aContext)
{
    Print({-1, true, LogKind::Warning, false, false}, aSender, aMessage, {}, aContext);
}

void A::Editor::Error(const ZilLogText& aMessage, const ZilLogText& aSender, ZilLogContext aContext)
{
    Print({-1, true, LogKind::Error, false, false}, aSender, aMessage, {}, aContext);
}

// The console logger every subsystem writes its diagnostic lines through.
//
// Each line passes a verbosity filter (`verbosity`, or `editorVerbosity` for A::Editor lines), is decorated
// with rich-text markup (a coloured sender tag, an optional colour for the whole line, a badge for
// important lines), optionally has all markup stripped, and goes to the console as a normal, warning or
// error entry that may point at a scene object.
//
// Threads: any thread may log. Composition and the console call happen under one lock, so lines never
// interleave and the output is the same as from the main thread; the switches are atomics. A console
// must not log through A (it runs under that lock).
// Cost: a filtered line costs only the filter; messages and senders are turned into text only for lines
// that pass.
#pragma once

#include <atomic>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform
{
class Object;
}

enum class Verbosity : std::int32_t
{
    None = 0,
    Verbose = 1,
    Normal = 2,
    ErrorsAndWarnings = 3,
    Errors = 4
};

// The scene object (game object or component) a console entry points at; may be null.
using ZilLogContext = const platform::Object*;

// The text form of a message or sender: null pointers are absent (a null message adds nothing, a null
// sender omits the tag). Objects with ToString() are converted only when the line is composed. Holds views
// of its arguments, so it lives only for the call it is passed to.
class ZilLogText
{
public:
    ZilLogText() = default;
    ZilLogText(std::nullptr_t) {}
    ZilLogText(const char* aText)
    {
        if (aText != nullptr)
        {
            SetView(aText);
        }
    }
    ZilLogText(std::string_view aText) { SetView(aText); }
    ZilLogText(const std::string& aText) { SetView(aText); }
    ZilLogText(char aChar)
    {
        _buffer[0] = aChar;
        SetView(std::string_view(_buffer, 1));
    }
    ZilLogText(bool aValue) { SetView(aValue ? "True" : "False"); }
    template <class T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    ZilLogText(T aValue)
    {
        auto result = std::to_chars(_buffer, _buffer + sizeof(_buffer), aValue);
        SetView(std::string_view(_buffer, static_cast<std::size_t>(result.ptr - _buffer)));
    }
    template <class T>
        requires requires(const T& aObject) {
            { aObject.ToString() } -> std::convertible_to<std::string>;
        }
    ZilLogText(const T& aObject) : _present(true), _object(&aObject), _append(&AppendObject<T>)
    {
    }
    template <class T>
        requires requires(const T& aObject) {
            { aObject.ToString() } -> std::convertible_to<std::string>;
        }
    ZilLogText(const T* aObject)
    {
        if (aObject != nullptr)
        {
            _present = true;
            _object = aObject;
            _append = &AppendObject<T>;
        }
    }
    // Scene components read as "Name (Type)".
    template <class T>
        requires requires(const T& aObject) {
            aObject.name();
            aObject.TypeName();
        }
    ZilLogText(const T* aComponent)
    {
        if (aComponent != nullptr)
        {
            _present = true;
            _object = aComponent;
            _append = &AppendComponent<T>;
        }
    }
    template <class T>
        requires requires(const T& aObject) {
            aObject.name();
            aObject.TypeName();
        }
    ZilLogText(const T& aComponent) : ZilLogText(&aComponent)
    {
    }
    ZilLogText(const ZilLogText& aOther) { *this = aOther; }
    ZilLogText& operator=(const ZilLogText& aOther);

    bool IsPresent() const { return _present; }
    void AppendTo(std::string& aOut) const;

private:
    template <class T> static void AppendObject(const void* aObject, std::string& aOut)
    {
        aOut += static_cast<const T*>(aObject)->ToString();
    }
    template <class T> static void AppendComponent(const void* aObject, std::string& aOut)
    {
        const T* component = static_cast<const T*>(aObject);
        aOut += component->name();
        aOut += " (";
        aOut += component->TypeName();
        aOut += ')';
    }
    void SetView(std::string_view aText)
    {
        _present = true;
        _view = aText;
    }

    bool _present = false;
    std::string_view _view;
    const void* _object = nullptr;
    void (*_append)(const void*, std::string&) = nullptr;
    char _buffer[32] = {};
};

// Where composed lines go. The default console writes to the platform log (normal entries as Info, where
// "game"); tests install their own.
class ZilLogConsole
{
public:
    enum class Kind
    {
        Normal = 0,
        Warning = 1,
        Error = 2
    };
    virtual ~ZilLogConsole() = default;
    virtual void Write(Kind aKind, std::string_view aLine, ZilLogContext aContext) = 0;
    // The assertion output; the default console keeps it only in development builds (no NDEBUG).
    virtual void Assert(std::string_view aLine, ZilLogContext aContext) = 0;
    // A request to pause the running game; the default console ignores it (as a device does).
    virtual void Pause() = 0;
};

class A
{
public:
    using LogKind = ZilLogConsole::Kind;

    A() = delete;

    static inline std::atomic<Verbosity> verbosity{Verbosity::Normal};
    static inline std::atomic<Verbosity> editorVerbosity{Verbosity::Normal};
    // Master switch: false silences everything, forced lines and assertions included.
    static inline std::atomic<bool> enabled{true};
    // Removes every "<...>" from composed lines, markup inside the caller's texts included.
    static inline std::atomic<bool> stripHtmlTags{false};

    // Null restores the default console. The console must outlive its use.
    static void SetConsole(ZilLogConsole* aConsole);
    static ZilLogConsole& Console();

    // aHexColor: six or eight hexadecimal digits, with or without "#"; empty opens no colour.
    static void Log(const ZilLogText& aMessage, const ZilLogText& aSender = {}, ZilLogContext aContext = nullptr,
                    std::string_view aHexColor = {});
    // Printed whatever the verbosity (still silenced by `enabled`), except that Normal drops verbose lines.
    static void LogForce(const ZilLogText& aMessage, const ZilLogText& aSender = {},
                         ZilLogContext aContext = nullptr, std::string_view aHexColor = {});
    // Printed only at Verbosity::Verbose; a normal entry in grey.
    static void Verbose(const ZilLogText& aMessage, const ZilLogText& aSender = {}, ZilLogContext aContext = nullptr);
    static void Warning(const ZilLogText& aMessage, const ZilLogText& aSender = {}, ZilLogContext aContext = nullptr);
    static void Error(const ZilLogText& aMessage, const ZilLogText& aSender = {}, ZilLogContext aContext = nullptr);

    // Reports when aCondition is TRUE: callers pass the failure test itself. Not filtered by verbosity.
    // The line goes to the console's assertion output; aBreak asks the console to pause.
    static void Assert(bool aCondition, const ZilLogText& aMessage, const ZilLogText& aSender = {},
                       ZilLogContext aContext = nullptr, bool aBreak = false);

    // Lines with a badge: Log and LogForce in bold, High in bold and large.
    struct Important
    {
        static void Log(const ZilLogText& aMessage, const ZilLogText& aSender = {}, ZilLogContext aContext = nullptr,
                        std::string_view aHexColor = {});
        static void LogForce(const ZilLogText& aMessage, const ZilLogText& aSender = {},
                             ZilLogContext aContext = nullptr, std::string_view aHexColor = {});
        static void High(const ZilLogText& aMessage, const ZilLogText& aSender = {}, ZilLogContext aContext = nullptr,
                         std::string_view aHexColor = {});
        static void HighForce(const ZilLogText& aMessage, const ZilLogText& aSender = {},
                              ZilLogContext aContext = nullptr, std::string_view aHexColor = {});
    };

    // Lines prefixed "[Editor] " and filtered by editorVerbosity.
    struct Editor
    {
        static void Log(const ZilLogText& aMessage, const ZilLogText& aSender = {}, ZilLogContext aContext = nullptr,
                        std::string_view aHexColor = {});
        static void LogForce(const ZilLogText& aMessage, const ZilLogText& aSender = {},
                             ZilLogContext aContext = nullptr, std::string_view aHexColor = {});
        // The colour argument is ignored: verbose lines are grey.
        static void Verbose(const ZilLogText& aMessage, const ZilLogText& aSender = {},
                            ZilLogContext aContext = nullptr, std::string_view aHexColor = {});
        static void Warning(const ZilLogText& aMessage, const ZilLogText& aSender = {},
                            ZilLogContext aContext = nullptr);
        static void Error(const ZilLogText& aMessage, const ZilLogText& aSender = {}, ZilLogContext aContext = nullptr);
    };

private:
    struct Line
    {
        int Importance; // -1 ordinary, 1 important, 0 high
        bool IsEditor;
        LogKind Kind;
        bool IsVerbose;
        bool Force;
    };
    static bool Passes(const Line& aLine);
    static void Print(const Line& aLine, const ZilLogText& aSender, const ZilLogText& aMessage,
                      std::string_view aHexColor, ZilLogContext aContext);
};

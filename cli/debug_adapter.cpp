/*
 * Serves an editor over the Debug Adapter Protocol while the Basic program runs in the same
 * process. RunDebugAdapter moves the protocol to descriptors of its own and puts pipes under the
 * program's output, which OutputRelay turns into events. A detached thread in Inbox queues the
 * requests; Adapter takes them out, first in configure, then through pause_wanted while the
 * program runs and through stopped while it stands still. Protocol locks its writes because the
 * relays send from threads of their own. end_session, an exit handler, drains the output before it
 * announces the end.
 */
#include "debug_adapter.h"

#include "debug_session.h"
#include "debug_view.h"
#include "framing/message_framing.h"
#include "runtime/base/program_exit.h"
#include "runtime/platform/display.h"
#include "runtime/platform/ending_signals.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace orvan {
namespace {

using Json = nlohmann::json;

// The store's variables, and the loops and files around the current line.
constexpr int StoreReference = 1;
// The editor sends these references back in its variables requests. They start at 1 because 0
// marks a value without children.
constexpr int PlaceReference = 2;
// The program is a single thread to the editor, so one number serves all answers and stop events.
constexpr int ThreadId = 1;

// The protocol's messages, JSON bodies in the shared framing.
class Protocol {
  public:
    Protocol(int input, int output) : m_reader(input), m_output(output) {}

    // Program output may hold bytes that are not UTF-8. The replace handler puts a replacement
    // character there, where dump would otherwise throw.
    void send(Json message)
    {
        // One lock covers the number and the write: seq rises in the order the messages go out,
        // and the frames of two threads do not mix.
        std::lock_guard lock(m_writing);
        message["seq"] = m_seq++;
        // When the editor went away, the session ends when its input does.
        (void)framing::WriteMessage(m_output, message.dump(-1, ' ', false, Json::error_handler_t::replace));
    }

    void event(const std::string& name, Json body = Json::object())
    {
        send({{"type", "event"}, {"event", name}, {"body", std::move(body)}});
    }

    // An empty failure text makes the answer a success. Callers that report a failure pass {} as
    // the body, which is a null value and so is left out.
    void respond(const Json& request, Json body = Json::object(), const std::string& failure = {})
    {
        Json response{{"type", "response"},
                      {"request_seq", request.value("seq", 0)},
                      {"command", request.value("command", "")},
                      {"success", failure.empty()}};
        if (!body.is_null())
            response["body"] = std::move(body);
        if (!failure.empty())
            response["message"] = failure;
        send(std::move(response));
    }

    // The next message, or nothing at the end of the input or after a frame that cannot be
    // followed. Messages that are not JSON objects are skipped.
    std::optional<Json> receive()
    {
        std::string body;
        while (m_reader.read(body) == framing::ReadResult::Message) {
            // With exceptions turned off, text that is not JSON gives a discarded value; that is
            // no object, so the loop reads on.
            Json message = Json::parse(body, nullptr, false);
            if (message.is_object())
                return message;
        }
        return std::nullopt;
    }

  private:
    framing::MessageReader m_reader; // read on the inbox's thread alone
    int m_output;
    std::mutex m_writing;
    int m_seq = 1;
};

// Requests read on their own thread, so a request that comes while the program runs (a new
// breakpoint, pause) is seen at the next line start without a system call there. A pause also
// interrupts the program's thread, so that it is seen while the program waits inside a
// statement (for input, a key, a delay).
class Inbox {
  public:
    // Must be constructed on the thread that will run the program, since pthread_self is taken
    // here as the thread a pause interrupts.
    explicit Inbox(Protocol& protocol) : m_protocol(protocol)
    {
        pthread_t program_thread = pthread_self();
        std::thread([this, program_thread] {
            while (std::optional<Json> message = m_protocol.receive()) {
                // Looked up now because the message is moved into the queue below.
                bool pause = message->value("command", "") == "pause";
                {
                    std::lock_guard lock(m_mutex);
                    m_messages.push_back(std::move(*message));
                    m_waiting.store(true, std::memory_order_release);
                    m_arrived.notify_one();
                }
                // Comes after the message is queued and the lock released: the interrupted thread
                // looks for the pause in the queue and needs the mutex for it.
                if (pause)
                    platform::interrupt_thread(program_thread);
            }
            std::lock_guard lock(m_mutex);
            // The end raises the waiting flag as well, so a running program notices it even with
            // an empty queue.
            m_ended = true;
            m_waiting.store(true, std::memory_order_release);
            m_arrived.notify_one();
        }).detach();
    }

    // A single atomic load without the lock, cheap enough to ask at each line start.
    [[nodiscard]] bool waiting() const { return m_waiting.load(std::memory_order_acquire); }

    // The next request, waiting for it up to the timeout (none: for ever); nothing at the end
    // of the input or when the time ran out.
    std::optional<Json> next(std::optional<std::chrono::milliseconds> timeout = std::nullopt)
    {
        std::unique_lock lock(m_mutex);
        // The wait returns at once if a message came earlier, and sleeps on after a wakeup without
        // cause.
        auto ready = [this] { return !m_messages.empty() || m_ended; };
        if (timeout)
            m_arrived.wait_for(lock, *timeout, ready);
        else
            m_arrived.wait(lock, ready);
        // Requests that arrived before the end are still handed out; an empty queue here means the
        // end or a timeout.
        if (m_messages.empty())
            return std::nullopt;
        Json message = std::move(m_messages.front());
        m_messages.pop_front();
        // Stays true after the end, so that pause_wanted still finds out when no request is left.
        m_waiting.store(!m_messages.empty() || m_ended, std::memory_order_release);
        return message;
    }

    // Takes a request that is there now, without waiting.
    std::optional<Json> take()
    {
        std::lock_guard lock(m_mutex);
        if (m_messages.empty())
            return std::nullopt;
        Json message = std::move(m_messages.front());
        m_messages.pop_front();
        // Leaves m_ended out, unlike next: pause_wanted empties the queue with this method and
        // then asks ended() itself.
        m_waiting.store(!m_messages.empty(), std::memory_order_release);
        return message;
    }

    [[nodiscard]] bool ended()
    {
        std::lock_guard lock(m_mutex);
        // The end counts only when the queue is empty, as requests sent before it are still to be
        // answered.
        return m_ended && m_messages.empty();
    }

  private:
    Protocol& m_protocol;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<Json> m_messages;
    // Tells waiting() about the queue and the end without the lock; written only while m_mutex is
    // held.
    std::atomic<bool> m_waiting{false};
    bool m_ended = false;
};

// A stream of the program (its standard output or error) read from a pipe and sent on as
// output events.
class OutputRelay {
  public:
    OutputRelay(Protocol& protocol, int target_fd, const char* category) : m_target(target_fd)
    {
        int ends[2];
        // The flag keeps the pipe's own descriptors out of the program's children. The copy that
        // dup2 makes on target_fd does not carry it, so what a child writes is relayed too.
        if (pipe2(ends, O_CLOEXEC) != 0)
            return;
        dup2(ends[1], target_fd);
        // From here target_fd is this process's only write end, which lets finish close the pipe
        // by replacing it.
        close(ends[1]);
        int from = ends[0];
        m_thread = std::thread([this, &protocol, from, category] {
            char buffer[4096];
            for (;;) {
                pollfd ready{from, POLLIN, 0};
                // The timeout of 100 ms wakes the thread to look at m_finishing even when neither
                // data nor a close arrives.
                int polled = poll(&ready, 1, 100);
                if (polled < 0 && errno == EINTR)
                    continue;
                // A child of SHELL left running may hold the pipe open: once the program has
                // ended, a quiet pipe counts as closed.
                if (polled == 0) {
                    if (m_finishing.load(std::memory_order_acquire))
                        break;
                    continue;
                }
                ssize_t n = read(from, buffer, sizeof buffer);
                if (n < 0 && errno == EINTR)
                    continue;
                // A count of 0 means that the last write end is closed and everything in the pipe
                // has been read.
                if (n <= 0)
                    break;
                protocol.event("output", {{"category", category},
                                          {"output", std::string(buffer, static_cast<std::size_t>(n))}});
            }
            close(from);
        });
    }

    // Closes the program's end, then waits until everything written has been sent.
    void finish()
    {
        if (!m_thread.joinable())
            return;
        // Putting /dev/null over the target closes the write end and still leaves a valid
        // descriptor for later writes.
        int nothing = open("/dev/null", O_WRONLY | O_CLOEXEC);
        dup2(nothing, m_target);
        close(nothing);
        // Set after the write end is gone: a quiet poll from then on means that this process has
        // nothing more to send.
        m_finishing.store(true, std::memory_order_release);
        m_thread.join();
    }

  private:
    int m_target;
    std::atomic<bool> m_finishing{false};
    std::thread m_thread;
};

// Lets callers read arguments with defaults and without checks. The result may point into the
// request, which must therefore outlive it.
const Json& arguments_of(const Json& request)
{
    static const Json none = Json::object();
    auto found = request.find("arguments");
    return found != request.end() && found->is_object() ? *found : none;
}

// Translates between the editor's requests and the debug session. The disconnected flag ties its
// phases together: once it is set, stopped returns Quit without reporting a stop and farewell does
// not wait.
class Adapter final : public DebugFrontEnd {
  public:
    Adapter(Protocol& protocol, Inbox& inbox) : m_protocol(protocol), m_inbox(inbox) {}

    std::string source_path;
    bool stop_on_entry = false;
    bool disconnected = false; // the editor asked to end: answered already
    // Kept for the exit code, which is 1 when a launch failed and no session was made.
    std::string launch_failure;

    // The requests before the program runs, up to configurationDone; false when the session
    // ended first.
    bool configure(std::string& source, LoadedProgram& program, std::optional<DebugSession>& session)
    {
        // A failed launch does not end the loop; the editor may try again or disconnect.
        while (std::optional<Json> request = m_inbox.next()) {
            std::string command = request->value("command", "");
            const Json& arguments = arguments_of(*request);
            if (command == "initialize") {
                m_protocol.respond(*request, {{"supportsConfigurationDoneRequest", true},
                                              {"supportsConditionalBreakpoints", true},
                                              {"supportsDataBreakpoints", true},
                                              {"supportsEvaluateForHovers", true},
                                              {"supportsTerminateRequest", true}});
            } else if (command == "launch") {
                // A path given to RunDebugAdapter wins; the request's own program counts only
                // while source_path is empty.
                if (auto program_argument = arguments.find("program"); source_path.empty() &&
                                                                       program_argument != arguments.end() &&
                                                                       program_argument->is_string())
                    source_path = program_argument->get<std::string>();
                stop_on_entry = arguments.value("stopOnEntry", false);
                std::string error;
                if (source_path.empty()) {
                    m_protocol.respond(*request, {}, "no program to launch: give \"program\"");
                    continue;
                }
                if (!LoadSourceFile(source_path, source, program, error)) {
                    m_protocol.respond(*request, {}, error);
                    launch_failure = error;
                    continue;
                }
                // The session is built in the caller's optional, so m_session stays valid after
                // this method returns.
                session.emplace(program, *this, stop_on_entry);
                m_session = &*session;
                m_protocol.respond(*request);
                // This event invites the editor to send its breakpoints, so it must follow the
                // making of the session: without one, answer turns them down.
                m_protocol.event("initialized");
            } else if (command == "configurationDone") {
                m_protocol.respond(*request);
                // Without a loaded program the request is answered, but there is nothing to start
                // and the loop goes on.
                if (m_session)
                    return true;
            } else if (command == "disconnect" || command == "terminate") {
                m_protocol.respond(*request);
                return false;
            } else {
                answer(*request);
            }
        }
        return false;
    }

    // Reports why the program stopped, then answers requests until one of them says how to go on.
    // The program stands still for as long as this method does not return.
    Resume stopped(DebugSession&, const StopEvent& event) override
    {
        // After a disconnect, pause_wanted asks for a stop just to get here, where Quit can be
        // returned.
        if (disconnected)
            return Resume::Quit;
        // What the program has displayed so far is pushed out before it stands still.
        platform::display().flush();
        Json body{{"threadId", ThreadId}, {"allThreadsStopped", true}};
        switch (event.reason) {
        case StopReason::Entry:
            body["reason"] = "entry";
            break;
        case StopReason::Breakpoint:
            body["reason"] = "breakpoint";
            body["hitBreakpointIds"] = event.breakpoints;
            break;
        case StopReason::Pause:
            body["reason"] = "pause";
            break;
        case StopReason::Watch: {
            body["reason"] = "data breakpoint";
            Json hit = Json::array();
            std::string text;
            // Several changes share one text: A going from 1 to 2 and B from 3 to 4 gives "A: 1 ->
            // 2, B: 3 -> 4".
            for (const WatchChange& change : event.changes) {
                hit.push_back(change.id);
                text +=
                    (text.empty() ? "" : ", ") + change.name + ": " + change.before + " -> " + change.after;
            }
            body["hitBreakpointIds"] = std::move(hit);
            body["text"] = std::move(text);
            break;
        }
        case StopReason::Step:
            body["reason"] = "step";
            break;
        }
        // Sent ahead of the stopped event, so the explanation is already there when the editor
        // shows the stop.
        for (const StopEvent::ConditionFailure& failure : event.condition_failures)
            m_protocol.event("output",
                             {{"category", "console"}, {"output", ConditionFailureText(failure) + "\n"}});
        m_protocol.event("stopped", std::move(body));
        while (std::optional<Json> request = m_inbox.next()) {
            std::string command = request->value("command", "");
            if (command == "continue") {
                m_protocol.respond(*request, {{"allThreadsContinued", true}});
                return Resume::Continue;
            }
            if (command == "next") {
                m_protocol.respond(*request);
                return Resume::Next;
            }
            if (command == "stepIn") {
                m_protocol.respond(*request);
                return Resume::Step;
            }
            if (command == "disconnect" || command == "terminate") {
                m_protocol.respond(*request);
                // The request has been answered, so farewell must not wait for another.
                disconnected = true;
                return Resume::Quit;
            }
            answer(*request);
        }
        disconnected = true; // the editor is gone
        return Resume::Quit;
    }

    // Costs one atomic load while nothing has arrived. Otherwise it empties the queue: a pause or
    // a disconnect asks for a stop, and other requests, such as new breakpoints, are answered
    // while the program runs on.
    bool pause_wanted(DebugSession&) override
    {
        if (!m_inbox.waiting())
            return false;
        bool pause = false;
        while (std::optional<Json> request = m_inbox.take()) {
            std::string command = request->value("command", "");
            if (command == "pause") {
                m_protocol.respond(*request);
                pause = true;
            } else if (command == "disconnect" || command == "terminate") {
                m_protocol.respond(*request);
                disconnected = true;
                pause = true;
            } else {
                answer(*request);
            }
        }
        // Asked after the loop, when the queue has been emptied; a vanished editor is treated like
        // a disconnect.
        if (m_inbox.ended())
            disconnected = pause = true;
        return pause;
    }

    // After the program: waits a while for the editor's disconnect and answers it.
    void farewell()
    {
        while (!disconnected) {
            // The two seconds start again with each request, so it is silence, or the end of the
            // input, that stops the wait.
            std::optional<Json> request = m_inbox.next(std::chrono::milliseconds(2000));
            if (!request)
                return;
            std::string command = request->value("command", "");
            if (command == "disconnect" || command == "terminate") {
                m_protocol.respond(*request);
                return;
            }
            m_protocol.respond(*request, {}, "the program has ended");
        }
    }

  private:
    // The requests that may come at any time.
    void answer(const Json& request)
    {
        // Requests that need a session are tested together with m_session, so before a launch they
        // fall through to the refusal at the end.
        std::string command = request.value("command", "");
        const Json& arguments = arguments_of(request);
        if (command == "threads") {
            m_protocol.respond(request,
                               {{"threads", Json::array({{{"id", ThreadId}, {"name", "program"}}})}});
        } else if (command == "setBreakpoints" && m_session) {
            set_breakpoints(request, arguments);
        } else if (command == "dataBreakpointInfo") {
            data_breakpoint_info(request, arguments);
        } else if (command == "setDataBreakpoints" && m_session) {
            set_data_breakpoints(request, arguments);
        } else if (command == "stackTrace" && m_session) {
            // Basic code is shown as one frame, the current line, whose name carries the line's
            // text.
            std::int32_t line = m_session->current_line();
            Json frame{
                {"id", 1},
                {"name", "line " + std::to_string(line) + ": " + std::string(m_session->line_text(line))},
                {"line", line},
                {"column", 1},
                {"source", source()}};
            m_protocol.respond(request, {{"stackFrames", Json::array({frame})}, {"totalFrames", 1}});
        } else if (command == "scopes") {
            m_protocol.respond(request, {{"scopes", Json::array({{{"name", "Variables"},
                                                                  {"variablesReference", StoreReference},
                                                                  {"expensive", false}},
                                                                 {{"name", "Loops and files"},
                                                                  {"variablesReference", PlaceReference},
                                                                  {"expensive", false}}})}});
        } else if (command == "variables") {
            // A missing reference becomes 0, which matches neither scope and gives an empty list.
            m_protocol.respond(request, {{"variables", variables(arguments.value("variablesReference", 0))}});
        } else if (command == "evaluate") {
            // When ok is false, value holds the message to show instead of a result.
            Evaluation result = EvaluateAsProgram(arguments.value("expression", ""));
            if (result.ok)
                m_protocol.respond(request, {{"result", result.value},
                                             {"type", result.is_string ? "string" : "number"},
                                             {"variablesReference", 0}});
            else
                m_protocol.respond(request, {}, result.value);
        } else if (command == "pause" || command == "configurationDone") {
            // Nothing is left to do for a pause that comes here, as the program is not running.
            m_protocol.respond(request);
        } else {
            m_protocol.respond(request, {}, "'" + command + "' is not supported here");
        }
    }

    Json source() const
    {
        // This form of absolute does not throw; on an error the path is sent as it was given.
        std::error_code error;
        std::filesystem::path absolute = std::filesystem::absolute(source_path, error);
        return {{"name", std::filesystem::path(source_path).filename().string()},
                {"path", error ? source_path : absolute.string()}};
    }

    // The request names the full set of breakpoints wanted, so the old ones are deleted first, and
    // a request without a list clears them.
    void set_breakpoints(const Json& request, const Json& arguments)
    {
        m_session->delete_breakpoints();
        Json answered = Json::array();
        auto wanted = arguments.find("breakpoints");
        if (wanted != arguments.end() && wanted->is_array()) {
            for (const Json& place : *wanted) {
                if (!place.is_object())
                    continue;
                auto line = place.value("line", 0);
                Breakpoint added;
                std::string error;
                // The line sent back is the one the session recorded, so the editor marks that
                // place. A refused breakpoint is answered with its reason.
                if (m_session->add_breakpoint(line, place.value("condition", ""), added, error))
                    answered.push_back({{"id", added.id}, {"verified", true}, {"line", added.line}});
                else
                    answered.push_back({{"verified", false}, {"line", line}, {"message", error}});
            }
        }
        m_protocol.respond(request, {{"breakpoints", answered}});
    }

    // Only the store's variables can be watched; the loops and files are no values to change.
    void data_breakpoint_info(const Json& request, const Json& arguments)
    {
        // A request without a reference is taken to mean a variable of the store.
        int reference = arguments.value("variablesReference", StoreReference);
        std::string name = arguments.value("name", "");
        std::string watched = StoreName(name);
        if (reference != StoreReference || watched.empty()) {
            m_protocol.respond(request,
                               {{"dataId", nullptr}, {"description", "only a variable can be watched"}});
            return;
        }
        // The store's name for the variable serves as dataId and comes back in setDataBreakpoints,
        // where add_watch receives it.
        m_protocol.respond(request, {{"dataId", watched},
                                     {"description", watched + " (stops when its value changes)"},
                                     {"accessTypes", Json::array({"write"})},
                                     {"canPersist", true}});
    }

    // The watches are replaced by those asked for, as the console's watch makes them.
    void set_data_breakpoints(const Json& request, const Json& arguments)
    {
        m_session->delete_watches();
        Json answered = Json::array();
        auto wanted = arguments.find("breakpoints");
        if (wanted != arguments.end() && wanted->is_array()) {
            for (const Json& place : *wanted) {
                std::string name = place.is_object() ? place.value("dataId", "") : "";
                // An entry without a name is answered too, so that answers and entries still match
                // by position.
                if (name.empty()) {
                    answered.push_back({{"verified", false}, {"message", "no variable named"}});
                    continue;
                }
                DebugSession::AddedWatch added = m_session->add_watch(name);
                answered.push_back({{"id", added.id},
                                    {"verified", true},
                                    {"message", added.name + " is " + ShownStoreValue(added.name)}});
            }
        }
        m_protocol.respond(request, {{"breakpoints", answered}});
    }

    Json variables(int reference) const
    {
        Json list = Json::array();
        if (reference == StoreReference) {
            for (const StoreEntry& entry : StoreEntries())
                list.push_back({{"name", entry.name},
                                {"value", entry.value},
                                {"type", entry.is_string ? "string" : "number"},
                                {"variablesReference", 0}});
        } else if (reference == PlaceReference && m_session) {
            for (const DebugSession::LoopState& loop : m_session->loops_here())
                list.push_back(
                    {{"name", std::string(loop.counted ? "FOR" : "REPEAT") + " loop of line " +
                                  std::to_string(loop.head_line)},
                     {"value", loop.counted ? "counter " + std::to_string(loop.counter) : "running"},
                     {"variablesReference", 0}});
            for (const OpenSlot& file : OpenFileSlots())
                list.push_back(
                    {{"name", "file #" + std::to_string(file.slot)},
                     {"value", std::string(file.writing ? "open for writing" : "open for reading") +
                                   (file.path.empty() ? "" : ": " + file.path)},
                     {"variablesReference", 0}});
        }
        return list;
    }

    Protocol& m_protocol;
    Inbox& m_inbox;
    DebugSession* m_session = nullptr;
};

// The interrupt handler has no parameter for its context, so it finds the session and the adapter
// here.
DebugSession* paused_session = nullptr;
Adapter* pausing_adapter = nullptr;

// A pause that interrupted the program's thread inside a statement: a stop there, unless a
// line start took the pause already. Another SIGINT ends the program as it would without the
// debugger.
bool pause_on_interrupt(bool asked)
{
    if (!asked)
        return false;
    // No pause is left in the queue, so a line start was faster; true reports the interrupt as
    // dealt with, without a second stop.
    if (!pausing_adapter->pause_wanted(*paused_session))
        return true;
    return paused_session->stop_in_place();
}

// What end_session works on, as an exit handler takes no arguments.
struct Ending {
    Protocol* protocol;
    Adapter* adapter;
    OutputRelay* output;
    OutputRelay* errors;
};
Ending ending{};

// The program's end, however it comes: its output sent, then the end events, then the editor's
// disconnect answered.
void end_session()
{
    // The order matters: the display and the stdio buffers are emptied into the pipes, then the
    // relays send what the pipes hold, so no output follows the terminated event.
    platform::display().flush();
    std::fflush(nullptr);
    ending.output->finish();
    ending.errors->finish();
    int code = ExitCodeAfterHandlers(RequestedExitCode());
    ending.protocol->event("terminated");
    ending.protocol->event("exited", {{"exitCode", code}});
    // Comes last, since the editor's disconnect is its reply to the events above.
    ending.adapter->farewell();
}

} // namespace

int RunDebugAdapter(const std::string& source_path, RunOptions& options)
{
    // The protocol keeps the streams the editor gave; the program gets pipes and no input.
    int protocol_in = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    // Asking for 3 or higher keeps the copies clear of the standard streams, and children of the
    // program do not inherit them.
    int protocol_out = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (protocol_in < 0 || protocol_out < 0) {
        std::perror("orvan debug --dap");
        return 1;
    }
    int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
    // The program now reads end of file and cannot take bytes meant for the protocol.
    dup2(nothing, STDIN_FILENO);
    close(nothing);

    // The reader of the requests runs until the process ends: what it uses is never destroyed.
    static Protocol& protocol = *new Protocol(protocol_in, protocol_out);
    static Inbox& inbox = *new Inbox(protocol);
    // Static because end_session uses the adapter and the relays when this function may already
    // have returned.
    static Adapter adapter(protocol, inbox);
    static OutputRelay output(protocol, STDOUT_FILENO, "stdout");
    static OutputRelay errors(protocol, STDERR_FILENO, "stderr");
    adapter.source_path = source_path;

    static std::string source;
    static LoadedProgram program;
    static std::optional<DebugSession> session;
    if (!adapter.configure(source, program, session)) {
        // The exit handler is not registered yet on this way out, so the relays are finished here.
        output.finish();
        errors.finish();
        // An editor that leaves without a failed launch gives 0, and so does one that leaves after
        // a successful launch.
        return session || adapter.launch_failure.empty() ? 0 : 1;
    }
    // Filled in before the two handlers are installed below, because they use these pointers
    // without testing them.
    ending = {&protocol, &adapter, &output, &errors};
    options.observer = &*session;
    paused_session = &*session;
    pausing_adapter = &adapter;
    platform::set_interrupt_handler(pause_on_interrupt);
    AddExitHandler(end_session);
    return RunProgram(program, options);
}

} // namespace orvan

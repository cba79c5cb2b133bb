// A caller's line with ",utf8": the caller's terminal speaks UTF-8, the PC its own
// character set. Each PC character goes out as its glyph (controls as themselves), and
// each character typed comes in as one PC character, so the UART, its rings and every
// count and limit stay in the PC's characters. A character with no PC form never reaches
// the UART: the caller's terminal beeps, as the console does for the sysop.
#include "platform/serial/utf8_line.h"

#include <deque>
#include <string>

#include "platform/console/utf8_text.h"

namespace pc {

namespace {

class Utf8Line final : public SerialLine {
  public:
    explicit Utf8Line(std::unique_ptr<SerialLine> line) : line_(std::move(line)) {}

    // A glyph the line cannot take whole waits here; the PC character counts as sent.
    bool send(std::uint8_t byte) override {
        if (!send_waiting()) return false;
        const std::uint8_t pc[] = {byte};
        pc_to_utf8(pc, waiting_);
        send_waiting();
        return true;
    }
    void flush(bool worth_it_only) override {
        send_waiting();
        line_->flush(worth_it_only);
    }
    // The bytes of a glyph the line has the start of still go.
    void drop_output() override { line_->drop_output(); }
    void hold_output(bool held) override { line_->hold_output(held); }
    LineProgress progress() const override { return line_->progress(); }
    void collect() override {
        line_->collect();
        if (received_.empty()) decode_collected();
    }
    std::optional<LineByte> receive() override {
        if (received_.empty()) decode_collected();
        if (received_.empty()) return std::nullopt;
        const LineByte next{received_.front(), errors_};
        received_.pop_front();
        errors_ = 0;
        return next;
    }
    bool backed_up() const override { return received_.size() > 1 || line_->backed_up(); }
    bool carrier() override { return line_->carrier(); }
    bool cts() override { return line_->cts(); }
    void set_dtr(bool up) override {
        if (!up) send_waiting();
        line_->set_dtr(up);
    }
    void set_rts(bool up) override { line_->set_rts(up); }
    void give_back(std::optional<std::uint8_t> held) override {
        if (held) {
            const std::uint8_t pc[] = {*held};
            pc_to_utf8(pc, waiting_);
        }
        send_waiting();
        line_->give_back(std::nullopt);
    }
    LineStatus status() const override {
        LineStatus status = line_->status();
        status.utf8 = true;
        return status;
    }
    bool moves_with_host() const override { return line_->moves_with_host(); }

  private:
    // What the line collected (one read from the host at most) as PC characters; the
    // next read waits until these are taken, as on the line itself. A character with no PC
    // form is refused here and not handed on as a stand-in byte: any byte would reach every
    // reader of keys (the line editor would wipe for a control key, chat would echo a
    // glyph) as a key the caller never typed. The bell goes out after any glyph under way.
    void decode_collected() {
        std::string arrived;
        while (const auto got = line_->receive()) {
            arrived += static_cast<char>(got->byte);
            errors_ |= got->errors;
        }
        std::string typed;
        const std::size_t refused = typed_.decode(
            {reinterpret_cast<const std::uint8_t*>(arrived.data()), arrived.size()}, typed);
        if (refused > 0) {
            waiting_ += '\a';
            send_waiting();
        }
        received_.insert(received_.end(), typed.begin(), typed.end());
    }

    // False while bytes of an earlier glyph still wait for room.
    bool send_waiting() {
        std::size_t sent = 0;
        while (sent < waiting_.size() && line_->send(static_cast<std::uint8_t>(waiting_[sent])))
            ++sent;
        waiting_.erase(0, sent);
        return waiting_.empty();
    }

    std::unique_ptr<SerialLine> line_;
    std::string waiting_;
    Utf8ToPc typed_;
    std::deque<std::uint8_t> received_;
    std::uint8_t errors_ = 0;
};

}  // namespace

std::unique_ptr<SerialLine> make_utf8_line(std::unique_ptr<SerialLine> line) {
    return std::make_unique<Utf8Line>(std::move(line));
}

}  // namespace pc

#pragma once
// LString<N>: a length byte and N characters; assignment cuts silently to N.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <std::size_t N>
class LString {
    static_assert(N >= 1 && N <= 255, "an LString holds at most 255 characters");

  public:
    static constexpr std::size_t capacity = N;
    static constexpr std::size_t image_size = N + 1;

    LString() = default;
    LString(std::string_view text) { assign(text); }  // NOLINT: texts convert freely
    LString(const char* text) { assign(text); }       // NOLINT

    LString& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    LString& operator=(const char* text) {
        assign(text);
        return *this;
    }
    template <std::size_t M>
    LString(const LString<M>& other) {  // NOLINT
        assign(other.view());
    }
    template <std::size_t M>
    LString& operator=(const LString<M>& other) {
        assign(other.view());
        return *this;
    }

    void assign(std::string_view text) {
        length_ = static_cast<std::uint8_t>(std::min(text.size(), N));
        std::copy_n(text.data(), length_, chars_.begin());
    }

    // The length is kept within N; saying so here also lets the compiler see the bound.
    std::size_t size() const { return std::min<std::size_t>(length_, N); }
    bool empty() const { return length_ == 0; }
    std::string_view view() const { return {chars_.data(), size()}; }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }  // NOLINT

    char operator[](std::size_t i) const { return chars_[i]; }
    char& operator[](std::size_t i) { return chars_[i]; }

    // Appends what fits.
    LString& operator+=(std::string_view text) {
        std::size_t room = N - length_;
        std::size_t n = std::min(room, text.size());
        std::copy_n(text.data(), n, chars_.begin() + length_);
        length_ = static_cast<std::uint8_t>(length_ + n);
        return *this;
    }
    LString& operator+=(char c) { return *this += std::string_view(&c, 1); }

    void set_length(std::size_t n) { length_ = static_cast<std::uint8_t>(std::min(n, N)); }

    // Byte image: the length byte, then N characters.
    static LString from_image(const std::uint8_t* image) {
        LString s;
        s.length_ = std::min<std::uint8_t>(image[0], N);
        std::memcpy(s.chars_.data(), image + 1, N);
        return s;
    }
    // Writes the length byte and the counted characters; the bytes after the text stay.
    void to_image(std::uint8_t* image) const {
        image[0] = length_;
        std::memcpy(image + 1, chars_.data(), length_);
    }

    friend bool operator==(const LString& a, std::string_view b) { return a.view() == b; }

  private:
    std::uint8_t length_ = 0;
    std::array<char, N> chars_{};
};

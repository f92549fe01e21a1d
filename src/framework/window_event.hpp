#pragma once
// What happens to a window, as the window-event hooks see it. No GTK here.

namespace vv::fw {

class WindowEvent {
public:
    enum class Kind { close_requested, destroyed, resized };

    static WindowEvent close_requested() { return WindowEvent(Kind::close_requested, 0, 0); }
    static WindowEvent destroyed() { return WindowEvent(Kind::destroyed, 0, 0); }
    // Physical pixels of the window's inner area.
    static WindowEvent resized(int width, int height) { return WindowEvent(Kind::resized, width, height); }

    Kind kind() const { return m_kind; }
    bool is_close_request() const { return m_kind == Kind::close_requested; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Close requests only: the window stays. Any hook may cancel; the window is destroyed only when none did.
    void prevent_close() const { m_close_prevented = true; }
    bool close_prevented() const { return m_close_prevented; }

private:
    WindowEvent(Kind kind, int width, int height) : m_kind(kind), m_width(width), m_height(height) {}

    Kind m_kind;
    int m_width;
    int m_height;
    mutable bool m_close_prevented = false;
};

} // namespace vv::fw

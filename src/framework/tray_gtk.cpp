// The tray icon as a GtkStatusIcon: the one GTK 3 tray that reports each button's press and release, which
// the tray's handlers need. It is deprecated in GTK 3; nothing newer in GTK 3 replaces it.
#define GDK_DISABLE_DEPRECATION_WARNINGS
#include "framework/glib_ptr.hpp"
#include "framework/tray.hpp"

#include <gtk/gtk.h>
#include <memory>
#include <vector>

namespace vv::fw {
namespace {

struct TrayRecord {
    AppHandle app;
    TrayIconSpec spec;
    GObjectPtr<GtkStatusIcon> icon;
    GObjectPtr<GtkWidget> menu;
};

struct MenuEntry {
    TrayRecord* tray;
    std::string id;
};

// The framework's registry: every tray icon lives until the process ends.
std::vector<std::unique_ptr<TrayRecord>>& registry() {
    static auto* trays = new std::vector<std::unique_ptr<TrayRecord>>();
    return *trays;
}

std::optional<MouseButton> button_of(guint button) {
    switch (button) {
    case GDK_BUTTON_PRIMARY:
        return MouseButton::left;
    case GDK_BUTTON_SECONDARY:
        return MouseButton::right;
    case GDK_BUTTON_MIDDLE:
        return MouseButton::middle;
    default:
        return std::nullopt;
    }
}

gboolean on_button(GtkStatusIcon* icon, GdkEventButton* event, gpointer data) {
    auto* tray = static_cast<TrayRecord*>(data);
    auto button = button_of(event->button);
    if (!button) {
        return TRUE;
    }
    TrayEvent tray_event;
    tray_event.button = *button;
    if (event->type == GDK_2BUTTON_PRESS) {
        tray_event.kind = TrayEvent::Kind::double_click;
        tray_event.state = ButtonState::down;
    } else if (event->type == GDK_BUTTON_PRESS) {
        tray_event.state = ButtonState::down;
    } else if (event->type == GDK_BUTTON_RELEASE) {
        tray_event.state = ButtonState::up;
    } else {
        return TRUE;
    }
    if (tray->spec.on_event) {
        tray->spec.on_event(tray->app, tray_event);
    }
    if (opens_tray_menu(tray_event)) {
        gtk_menu_popup(GTK_MENU(tray->menu.get()), nullptr, nullptr, gtk_status_icon_position_menu, icon,
                       event->button, event->time);
    }
    return TRUE;
}

void on_item(GtkMenuItem*, gpointer data) {
    auto* entry = static_cast<MenuEntry*>(data);
    if (entry->tray->spec.on_menu) {
        entry->tray->spec.on_menu(entry->tray->app, entry->id);
    }
}

} // namespace

Status build_tray_icon(const AppHandle& app, TrayIconSpec spec) {
    if (auto checked = check_menu(spec.menu); !checked) {
        return checked;
    }
    const auto& image = spec.icon;
    if (image.width == 0 || image.height == 0 ||
        image.rgba.size() != std::size_t(image.width) * image.height * 4) {
        return error("the tray icon needs an RGBA image");
    }
    auto tray = std::make_unique<TrayRecord>();
    tray->app = app;
    tray->spec = std::move(spec);

    // The pixbuf reads the record's own copy of the pixels, which lives as long as the icon.
    const auto& pixels = tray->spec.icon.rgba;
    auto pixbuf = GObjectPtr<GdkPixbuf>::adopt(
        gdk_pixbuf_new_from_data(pixels.data(), GDK_COLORSPACE_RGB, TRUE, 8, int(image.width),
                                 int(image.height), int(image.width) * 4, nullptr, nullptr));
    tray->icon = GObjectPtr<GtkStatusIcon>::adopt(gtk_status_icon_new_from_pixbuf(pixbuf.get()));
    if (!tray->icon) {
        return error("the tray icon cannot be made");
    }
    gtk_status_icon_set_tooltip_text(tray->icon.get(), tray->spec.tooltip.c_str());
    gtk_status_icon_set_title(tray->icon.get(), tray->spec.tooltip.c_str());

    // The menu has no parent widget to own it; the record takes GTK's floating reference.
    tray->menu = GObjectPtr<GtkWidget>::adopt(GTK_WIDGET(g_object_ref_sink(gtk_menu_new())));
    GtkWidget* menu = tray->menu.get();
    for (const auto& item : tray->spec.menu.items) {
        GtkWidget* widget = gtk_menu_item_new_with_label(item.label.c_str());
        gtk_widget_set_sensitive(widget, item.enabled);
        // Lifetime: the entry lives as long as its item.
        auto* entry = new MenuEntry{tray.get(), item.id};
        g_signal_connect_data(
            widget, "activate", G_CALLBACK(on_item), entry,
            [](gpointer data, GClosure*) { delete static_cast<MenuEntry*>(data); }, GConnectFlags(0));
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), widget);
    }
    gtk_widget_show_all(menu);

    g_signal_connect(tray->icon.get(), "button-press-event", G_CALLBACK(on_button), tray.get());
    g_signal_connect(tray->icon.get(), "button-release-event", G_CALLBACK(on_button), tray.get());
    gtk_status_icon_set_visible(tray->icon.get(), TRUE);
    registry().push_back(std::move(tray));
    return ok();
}

} // namespace vv::fw

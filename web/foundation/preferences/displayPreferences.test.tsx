import { act, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import {
  displayPreferencesKey,
  readDisplayPreferences,
  saveDisplayPreferences,
  subscribeDisplayPreferences,
} from "./displayPreferences";
import { useDisplayPreferences } from "./useDisplayPreferences";

afterEach(() => {
  localStorage.clear();
  for (const name of ["data-chat-font", "data-chat-size", "data-reduce-motion"]) {
    document.documentElement.removeAttribute(name);
  }
});

const defaults = { font: "system", textSize: "normal", sendShortcut: "enter", reduceMotion: false };

describe("readDisplayPreferences", () => {
  it.each<[string, string | null, object]>([
    ["nothing stored", null, defaults],
    ["an unknown font and a large size", '{"font":"comic","textSize":"large"}', { ...defaults, textSize: "large" }],
    ["text that is not JSON", "{nope", defaults],
    ["reduceMotion as the text true", '{"reduceMotion":"true"}', defaults],
    [
      "every value set",
      '{"font":"mono","textSize":"small","sendShortcut":"modifier","reduceMotion":true}',
      { font: "mono", textSize: "small", sendShortcut: "modifier", reduceMotion: true },
    ],
    ["a JSON array", "[1]", defaults],
  ])("%s", (_name, stored, expected) => {
    if (stored !== null) localStorage.setItem(displayPreferencesKey, stored);
    expect(readDisplayPreferences()).toEqual(expected);
  });

  it("answers the same object while the stored text is unchanged", () => {
    localStorage.setItem(displayPreferencesKey, '{"font":"serif"}');
    const first = readDisplayPreferences();
    expect(readDisplayPreferences()).toBe(first);
    localStorage.setItem(displayPreferencesKey, '{"font":"mono"}');
    expect(readDisplayPreferences()).not.toBe(first);
  });

  it("reads the defaults when the storage fails", () => {
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("blocked");
    });
    expect(readDisplayPreferences()).toEqual(defaults);
  });
});

describe("saveDisplayPreferences", () => {
  it("keeps the other values, applies them to the root and fires one event", () => {
    localStorage.setItem(displayPreferencesKey, '{"font":"serif","sendShortcut":"modifier"}');
    const heard = vi.fn();
    window.addEventListener("vadivari:display-preferences", heard);
    saveDisplayPreferences({ textSize: "large" });
    window.removeEventListener("vadivari:display-preferences", heard);
    expect(JSON.parse(localStorage.getItem(displayPreferencesKey)!)).toEqual({
      font: "serif",
      textSize: "large",
      sendShortcut: "modifier",
      reduceMotion: false,
    });
    expect(heard).toHaveBeenCalledTimes(1);
    const root = document.documentElement;
    expect([root.dataset.chatFont, root.dataset.chatSize, root.dataset.reduceMotion]).toEqual([
      "serif",
      "large",
      "false",
    ]);
  });

  it("applies nothing and announces nothing when the storage refuses the write", () => {
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("full");
    });
    const heard = vi.fn();
    window.addEventListener("vadivari:display-preferences", heard);
    saveDisplayPreferences({ reduceMotion: true });
    window.removeEventListener("vadivari:display-preferences", heard);
    expect(heard).not.toHaveBeenCalled();
    expect(document.documentElement.hasAttribute("data-reduce-motion")).toBe(false);
  });
});

describe("subscribeDisplayPreferences and the hook", () => {
  it("applies at once and on a change from another window", () => {
    const onChange = vi.fn();
    const stop = subscribeDisplayPreferences(onChange);
    expect(document.documentElement.dataset.chatSize).toBe("normal");
    localStorage.setItem(displayPreferencesKey, '{"textSize":"small"}');
    window.dispatchEvent(new StorageEvent("storage", { key: displayPreferencesKey }));
    expect(onChange).toHaveBeenCalledTimes(1);
    expect(document.documentElement.dataset.chatSize).toBe("small");
    stop();
    window.dispatchEvent(new Event("vadivari:display-preferences"));
    expect(onChange).toHaveBeenCalledTimes(1);
  });

  it("re-renders a reader after a save", () => {
    function Reader() {
      return <p>{useDisplayPreferences().sendShortcut}</p>;
    }
    render(<Reader />);
    expect(screen.getByText("enter")).toBeTruthy();
    act(() => saveDisplayPreferences({ sendShortcut: "modifier" }));
    expect(screen.getByText("modifier")).toBeTruthy();
  });
});

import { fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";
import { pressOutsideOntoNothing } from "../testing";
import { DropdownSelect, type DropdownOption } from "./DropdownSelect";

const options: DropdownOption[] = [
  { value: "a", label: "Alfa", description: "primeira" },
  { value: "b", label: "Beta" },
  { value: "c", label: "Bravo" },
  { value: "d", label: "Delta", detail: <em>novo</em> },
];

function Harness({ footer, onChange }: { footer?: React.ReactNode; onChange?: (value: string) => void }) {
  const [value, setValue] = useState("b");
  return (
    <DropdownSelect
      label="Modelo"
      value={value}
      options={options}
      footer={footer}
      summary="alto"
      onChange={(next) => {
        setValue(next);
        onChange?.(next);
      }}
    />
  );
}

function trigger(): HTMLElement {
  return screen.getByRole("button", { name: /^Modelo:/ });
}

function focusedLabel(): string | null | undefined {
  return document.activeElement?.querySelector("strong")?.textContent;
}

function key(name: string, init: Partial<KeyboardEventInit> = {}) {
  fireEvent.keyDown(document.activeElement!, { key: name, ...init });
}

describe("DropdownSelect trigger", () => {
  it("names the selection and the summary, and opens on ArrowDown with the selected option focused", () => {
    render(<Harness />);
    expect(trigger().getAttribute("aria-label")).toBe("Modelo: Beta · alto");
    expect(trigger().getAttribute("aria-haspopup")).toBe("listbox");
    expect(trigger().getAttribute("aria-expanded")).toBe("false");
    trigger().focus();
    key("ArrowDown");
    const menu = screen.getByRole("listbox", { name: "Modelo" });
    expect(trigger().getAttribute("aria-expanded")).toBe("true");
    expect(trigger().getAttribute("aria-controls")).toBe(menu.id);
    expect(menu.parentElement).toBe(document.body);
    expect(focusedLabel()).toBe("Beta");
    expect(screen.getByRole("option", { name: /Beta/ }).getAttribute("aria-selected")).toBe("true");
    expect(screen.getByRole("option", { name: /Beta/ }).querySelector(".vn-select-check svg")).not.toBeNull();
  });
});

describe("DropdownSelect keys", () => {
  it.each<[string, string[], string]>([
    ["ArrowDown moves to the next", ["ArrowDown"], "Bravo"],
    ["ArrowDown wraps from the last to the first", ["End", "ArrowDown"], "Alfa"],
    ["ArrowUp wraps from the first to the last", ["Home", "ArrowUp"], "Delta"],
    ["Home and End", ["End", "Home"], "Alfa"],
    ["a letter finds the first other option starting with it", ["d"], "Delta"],
    ["the same letter again goes to the next such option", ["b"], "Bravo"],
    ["and from the second back to the first", ["b", "b"], "Beta"],
    ["a capital letter matches too", ["A"], "Alfa"],
    ["a letter that starts no option leaves the focus", ["z"], "Beta"],
  ])("%s", (_name, keys, expected) => {
    render(<Harness />);
    fireEvent.click(trigger());
    for (const name of keys) key(name);
    expect(focusedLabel()).toBe(expected);
  });

  it("Escape closes and gives the focus back to the trigger", () => {
    render(<Harness />);
    fireEvent.click(trigger());
    key("Escape");
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(document.activeElement).toBe(trigger());
  });

  it("Tab closes with the focus on the trigger", () => {
    render(<Harness />);
    fireEvent.click(trigger());
    key("Tab");
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(document.activeElement).toBe(trigger());
  });

  it("with Ctrl a letter does nothing", () => {
    render(<Harness />);
    fireEvent.click(trigger());
    key("d", { ctrlKey: true });
    expect(focusedLabel()).toBe("Beta");
  });

  it("choosing an option calls onChange and closes", () => {
    const onChange = vi.fn();
    render(<Harness onChange={onChange} />);
    fireEvent.click(trigger());
    fireEvent.click(screen.getByRole("option", { name: /Delta/ }));
    expect(onChange).toHaveBeenCalledWith("d");
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(trigger().getAttribute("aria-label")).toBe("Modelo: Delta · alto");
  });

  it("a mouse press outside closes without moving the focus", () => {
    render(
      <>
        <Harness />
        <button type="button">fora</button>
      </>,
    );
    fireEvent.click(trigger());
    const outside = screen.getByRole("button", { name: "fora" });
    fireEvent.mouseDown(outside);
    expect(screen.queryByRole("listbox")).toBeNull();
  });

  it("a press outside that leaves the focus on nothing gives it back to the trigger", () => {
    render(<Harness />);
    fireEvent.click(trigger());
    pressOutsideOntoNothing();
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(document.activeElement).toBe(trigger());
  });
});

describe("DropdownSelect footer mode", () => {
  it("keeps the menu open on a choice and closes on Concluído with the focus on the trigger", () => {
    render(
      <Harness
        footer={
          <label>
            Esforço <input aria-label="esforço" />
          </label>
        }
      />,
    );
    expect(trigger().getAttribute("aria-haspopup")).toBe("dialog");
    fireEvent.click(trigger());
    const menu = screen.getByRole("dialog", { name: "Modelo" });
    expect(menu.querySelector('[role="listbox"]')?.getAttribute("aria-label")).toBe("Modelo");
    fireEvent.click(screen.getByRole("option", { name: /Alfa/ }));
    expect(screen.getByRole("dialog", { name: "Modelo" })).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Concluído" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(document.activeElement).toBe(trigger());
  });

  it("leaves the footer's keys alone but still closes on Escape", () => {
    render(<Harness footer={<input aria-label="esforço" />} />);
    fireEvent.click(trigger());
    const input = screen.getByRole("textbox", { name: "esforço" });
    input.focus();
    key("End");
    expect(document.activeElement).toBe(input);
    key("Tab");
    expect(screen.getByRole("dialog")).toBeTruthy();
    key("Escape");
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("closes when the focus leaves for an element outside", () => {
    render(
      <>
        <Harness footer={<span>pé</span>} />
        <button type="button">fora</button>
      </>,
    );
    fireEvent.click(trigger());
    const option = screen.getByRole("option", { name: /Beta/ });
    fireEvent.blur(option, { relatedTarget: screen.getByRole("button", { name: "fora" }) });
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});

describe("DropdownSelect placement in the page", () => {
  it("renders the menu inside an enclosing dialog element", () => {
    render(
      <dialog open>
        <Harness />
      </dialog>,
    );
    fireEvent.click(trigger());
    const menu = screen.getByRole("listbox");
    expect(menu.parentElement?.tagName).toBe("DIALOG");
  });

  it("is disabled when asked", () => {
    render(<DropdownSelect label="X" value="a" options={options} onChange={() => undefined} disabled />);
    expect(screen.getByRole<HTMLButtonElement>("button").disabled).toBe(true);
  });
});

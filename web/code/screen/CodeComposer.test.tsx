import { fireEvent, render, screen } from "@testing-library/react";
import { useRef, useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fakeBoxLayout, type FakeBoxLayout } from "../../foundation/testing";
import { CodeComposer } from "./CodeComposer";

function Harness() {
  const inputRef = useRef<HTMLTextAreaElement>(null);
  const [draft, setDraft] = useState("");
  const ignore = () => undefined;
  return (
    <CodeComposer
      inputRef={inputRef}
      draft={draft}
      onDraft={setDraft}
      folderName="projeto"
      running={false}
      pending={false}
      autoEdits={false}
      onAutoEdits={ignore}
      subAgents="0"
      onSubAgents={ignore}
      brand="orvan"
      onBrand={ignore}
      effort="medium"
      onEffort={ignore}
      onSend={ignore}
      onStop={ignore}
      onChooseFolder={ignore}
    />
  );
}

let rule: HTMLStyleElement;
let layout: FakeBoxLayout;
const box = () => screen.getByRole<HTMLTextAreaElement>("textbox", { name: "Tarefa para o Vorn Code" });
const type = (text: string) => {
  fireEvent.change(box(), { target: { value: text } });
  layout.frame();
};

beforeEach(() => {
  // The stylesheet's own values for the box.
  rule = document.createElement("style");
  rule.textContent = ".vn-code-input { font-size: 13px; line-height: 1.6; padding: 4px 4px 12px; max-height: 200px; }";
  document.head.append(rule);
  layout = fakeBoxLayout();
});

afterEach(() => {
  rule.remove();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe("the code screen's task box", () => {
  it("writes no style while typing cannot change its line count, grows to 200px and then scrolls", () => {
    render(<Harness />);
    layout.frame();
    expect(box().style.height).toBe("37px");

    const writes = layout.styleWrites(box());
    for (const text of ["C", "Co", "Cor", "Corrige o teste"]) type(text);
    expect(writes(), "no layout beside the transcript for a key press within the line").toBe(0);

    type("Corrige o teste\ne");
    expect(box().style.height).toBe("58px");
    type(Array.from({ length: 12 }, (_, i) => `passo ${i + 1}`).join("\n"));
    expect(box().style.height).toBe("200px");
    writes();
    type(Array.from({ length: 13 }, (_, i) => `passo ${i + 1}`).join("\n"));
    expect(writes(), "past 200px the box scrolls").toBe(0);
  });
});

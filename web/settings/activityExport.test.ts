import { afterEach, describe, expect, it, vi } from "vitest";
import { currentToasts, dismissToast } from "../foundation";
import { exportActivity, type ActivityExportServices } from "./activityExport";

const record = { name: "Ana \u00e9 \u{1F600}", totals: { tokens: 1.5 }, days: [], extra: { kept: [1, null] } };
const exported = JSON.stringify(record, null, 2);

afterEach(() => {
  for (const entry of currentToasts()) dismissToast(entry.id);
});

function services(patch: Partial<ActivityExportServices> = {}) {
  const written: Array<{ path: string; text: string }> = [];
  const all: ActivityExportServices = {
    insideShell: true,
    saveDialog: vi.fn(() => Promise.resolve("/home/ana/Documentos/atividade.json")),
    writeFile: vi.fn((path: string, bytes: Uint8Array) => {
      written.push({ path, text: new TextDecoder("utf-8", { fatal: true }).decode(bytes) });
      return Promise.resolve();
    }),
    download: vi.fn(),
    ...patch,
  };
  return { all, written };
}

const toastTexts = () => currentToasts().map((entry) => `${entry.tone}: ${entry.message}`);

describe("exportActivity", () => {
  it("asks where with the file name and the JSON filter, and writes the record as received to that path only", async () => {
    const { all, written } = services();
    await exportActivity(record, all);
    expect(all.saveDialog).toHaveBeenCalledWith("vadivari-atividade.json", [{ name: "JSON", extensions: ["json"] }]);
    expect(written).toEqual([{ path: "/home/ana/Documentos/atividade.json", text: exported }]);
    expect(toastTexts()).toEqual([]);
  });

  it.each([
    ["a cancelled dialog writes and shows nothing", { saveDialog: () => Promise.resolve(null) }, []],
    [
      "a dialog that fails shows the toast",
      { saveDialog: () => Promise.reject(new Error("no dialogs on this system")) },
      ["error: Não foi possível exportar a atividade."],
    ],
    [
      "a write the shell refuses shows the toast",
      { writeFile: () => Promise.reject(new Error("forbidden path: /etc/x")) },
      ["error: Não foi possível exportar a atividade."],
    ],
  ])("%s", async (_, patch: Partial<ActivityExportServices>, toasts) => {
    const { all, written } = services(patch);
    await exportActivity(record, all);
    expect(written).toEqual([]);
    expect(toastTexts()).toEqual(toasts);
  });

  it("outside the shell hands the same bytes to the browser's download, without a dialog", async () => {
    const { all } = services({ insideShell: false });
    await exportActivity(record, all);
    expect(all.saveDialog).not.toHaveBeenCalled();
    const [name, bytes] = vi.mocked(all.download).mock.calls[0] ?? [];
    expect(name).toBe("vadivari-atividade.json");
    expect(new TextDecoder().decode(bytes)).toBe(exported);
  });
});

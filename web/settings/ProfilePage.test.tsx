import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { currentToasts, dismissToast } from "../foundation";
import { ProfilePage } from "./ProfilePage";

// The page renders slowly in jsdom on a busy machine; the default five seconds are too few there.
const slow = { timeout: 20_000 };

const serverUrl = "https://servico.exemplo";
const activity = { name: "Ana Teste", totals: { tokens: 5 }, days: [], models: [], timeZone: "Europe/Lisbon" };
type Call = { cmd: string; args: Record<string, unknown> };
type Native = { __VADIVARI_NATIVE__?: unknown };

/** The shell's page interface with just the commands this page calls; the shell rejects with plain strings. */
function installShell(commands: Record<string, (args: Record<string, unknown>) => unknown>): Call[] {
  const calls: Call[] = [];
  (window as unknown as Native).__VADIVARI_NATIVE__ = {
    invoke(cmd: string, args: Record<string, unknown>): Promise<unknown> {
      calls.push({ cmd, args });
      const handler = commands[cmd];
      if (!handler) return Promise.reject(new Error(`Command ${cmd} not found`));
      try {
        return Promise.resolve(handler(args));
      } catch (error) {
        return Promise.reject(error instanceof Error ? error : new Error(String(error)));
      }
    },
    listen: () => () => undefined,
    channel: () => 0,
  };
  return calls;
}

afterEach(() => {
  vi.unstubAllGlobals();
  delete (window as unknown as Native).__VADIVARI_NATIVE__;
  for (const entry of currentToasts()) dismissToast(entry.id);
});

async function settle() {
  for (let i = 0; i < 5; i++) await act(() => Promise.resolve());
}

async function openPage(answer: () => Response) {
  const requests: Array<{ url: string; headers: Headers; cache?: RequestCache }> = [];
  vi.stubGlobal(
    "fetch",
    vi.fn((input: string | URL, init: RequestInit = {}) => {
      requests.push({ url: String(input), headers: new Headers(init.headers), cache: init.cache });
      return Promise.resolve(answer());
    }),
  );
  const shell = {
    activePath: "/profile",
    user: { name: "Ana", email: "ana@exemplo.pt" },
    onNavigate: vi.fn(),
    onSignOut: vi.fn(),
  };
  const props = { serverUrl, token: "tok", shell, onUnauthorized: vi.fn(), onEdit: vi.fn() };
  render(<ProfilePage {...props} />);
  await settle();
  return { ...props, requests };
}

describe("ProfilePage", slow, () => {
  it("asks for the activity in this computer's zone, uncached, with the token", async () => {
    const { requests, shell, onEdit } = await openPage(() => Response.json(activity));
    const zone = Intl.DateTimeFormat().resolvedOptions().timeZone;
    expect(requests[0]?.url).toBe(`${serverUrl}/api/profile/activity?timeZone=${encodeURIComponent(zone)}`);
    expect(requests[0]?.cache).toBe("no-store");
    expect(requests[0]?.headers.get("authorization")).toBe("Bearer tok");
    expect(screen.getAllByRole("heading", { level: 1 }).map((h) => h.textContent)).toEqual(["Perfil", "Ana Teste"]);
    fireEvent.click(screen.getByRole("button", { name: "Voltar ao chat" }));
    expect(shell.onNavigate).toHaveBeenCalledWith("/chat");
    fireEvent.click(screen.getByRole("button", { name: "Editar" }));
    expect(onEdit).toHaveBeenCalledTimes(1);
  });

  it.each([
    [401, 1],
    [500, 0],
  ])("a %d fails the load (signing out: %d)", async (status, signOuts) => {
    const { onUnauthorized } = await openPage(() => new Response("{}", { status }));
    expect(screen.getByRole("alert").textContent).toContain("Não foi possível carregar a atividade.");
    expect(onUnauthorized).toHaveBeenCalledTimes(signOuts);
  });

  it("writes the export through the save dialog, and a refused write shows its toast on the page", async () => {
    const written: unknown[] = [];
    let refuse = false;
    const calls = installShell({
      "plugin:dialog|save": () => "/home/ana/atividade.json",
      "plugin:fs|write_file": (args) => {
        if (refuse) throw new Error("forbidden path: /home/ana/atividade.json");
        written.push(args);
        return null;
      },
    });
    await openPage(() => Response.json(activity));
    fireEvent.click(screen.getByRole("button", { name: "Exportar atividade" }));
    await settle();
    expect(calls[0]).toEqual({
      cmd: "plugin:dialog|save",
      args: { options: { defaultPath: "vadivari-atividade.json", filters: [{ name: "JSON", extensions: ["json"] }] } },
    });
    const base64 = btoa(String.fromCharCode(...new TextEncoder().encode(JSON.stringify(activity, null, 2))));
    expect(written).toEqual([{ path: "/home/ana/atividade.json", data: base64 }]);

    refuse = true;
    fireEvent.click(screen.getByRole("button", { name: "Exportar atividade" }));
    await settle();
    expect(screen.getByText("Não foi possível exportar a atividade.").closest(".vn-toasts")).toBeTruthy();
  });
});

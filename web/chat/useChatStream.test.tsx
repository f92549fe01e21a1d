import { act, renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { DesktopApiClient, PlatformProvider, TransportProvider } from "../foundation";
import { recordingFetch, sseResponse } from "../foundation/testing";
import { useChatStore } from "./store/useChatStore";
import { fakePlatform } from "./testing/renderMarkdown";
import { useChatStream } from "./useChatStream";

const frame = (event: unknown) => `data: ${JSON.stringify(event)}\n\n`;

beforeEach(() => useChatStore.getState().reset());
afterEach(() => vi.unstubAllGlobals());

describe("useChatStream", () => {
  it("sends through the API client and follows the reply into the store", async () => {
    const requests = recordingFetch((request) =>
      request.url.endsWith("/api/chat")
        ? sseResponse(
            [
              frame({ type: "delta", text: "Olá, " }),
              "data: [DONE]\n\n",
              frame({ type: "delta", text: "Ana" }),
              frame({ type: "done", reason: "end" }),
            ],
            { headers: { "x-conversation-id": "c42", "x-message-id": "m7" } },
          )
        : Response.json({}),
    );
    vi.stubGlobal("fetch", requests.fetch);
    const platform = fakePlatform();
    const created = vi.fn();
    const client = new DesktopApiClient("https://servico.test", "token", () => undefined);
    const wrapper = ({ children }: { children?: ReactNode }) => (
      <TransportProvider transport={client}>
        <PlatformProvider adapter={platform}>{children}</PlatformProvider>
      </TransportProvider>
    );
    const { result } = renderHook(() => useChatStream({ onConversationCreated: created }), { wrapper });

    await act(() => result.current.send("Olá", { profile: "balanced", reasoning: "off" }));

    expect(requests.requests[0]?.url).toBe("https://servico.test/api/chat");
    expect(JSON.parse(requests.requests[0]?.body as string)).toEqual({
      content: [{ type: "text", text: "Olá" }],
      profile: "balanced",
      reasoning: "off",
    });
    expect(useChatStore.getState()).toMatchObject({ conversationId: "c42", streamingId: null, pending: false });
    expect(useChatStore.getState().messages.at(-1)).toMatchObject({ id: "m7", text: "Olá, Ana", status: "complete" });
    expect(platform.replaceUrl).toHaveBeenCalledWith("/chat/c42");
    expect(created).toHaveBeenCalledWith("c42");
  });

  it("keeps the same functions across renders", () => {
    const client = new DesktopApiClient("https://servico.test", "t", () => undefined);
    const wrapper = ({ children }: { children?: ReactNode }) => (
      <TransportProvider transport={client}>
        <PlatformProvider adapter={fakePlatform()}>{children}</PlatformProvider>
      </TransportProvider>
    );
    const { result, rerender } = renderHook(() => useChatStream(), { wrapper });
    const first = result.current;
    rerender();
    expect(result.current).toBe(first);
  });
});

import { render } from "@testing-library/react";
import { vi } from "vitest";
import { PlatformProvider, type Platform } from "../../foundation";
import { MarkdownView } from "../markdown/MarkdownView";

/** A platform adapter whose members record their calls. */
export function fakePlatform(overrides: Partial<Platform> = {}): Platform {
  return {
    navigate: vi.fn(),
    replaceUrl: vi.fn(),
    pathname: "/chat",
    copyText: vi.fn(async () => undefined),
    saveBlob: vi.fn(async () => undefined),
    download: vi.fn(),
    ...overrides,
  };
}

/** Renders model text as the chat shows it. */
export function renderMarkdown(text: string, options: { streaming?: boolean; platform?: Platform } = {}) {
  const platform = options.platform ?? fakePlatform();
  const view = render(
    <PlatformProvider adapter={platform}>
      <div data-testid="md">
        <MarkdownView text={text} streaming={options.streaming ?? false} />
      </div>
    </PlatformProvider>,
  );
  const root = view.getByTestId("md");
  return {
    ...view,
    root,
    platform,
    rerenderText: (next: string, streaming = false) =>
      view.rerender(
        <PlatformProvider adapter={platform}>
          <div data-testid="md">
            <MarkdownView text={next} streaming={streaming} />
          </div>
        </PlatformProvider>,
      ),
  };
}

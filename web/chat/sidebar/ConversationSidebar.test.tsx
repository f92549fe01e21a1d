import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { PlatformProvider } from "../../foundation";
import type { Conversation, ConversationGroup } from "../records";
import { fakePlatform } from "../testing/renderMarkdown";
import { ConversationSidebar, type ConversationSidebarProps } from "./ConversationSidebar";

const user = { name: "Ana Sousa", email: "ana@exemplo.pt" };
const today = () => new Date().toISOString();

function conversation(id: string, fields: Partial<Conversation> = {}): Conversation {
  return { id, title: `Conversa ${id}`, pinned: false, groupId: null, lastMessageAt: today(), ...fields };
}

const groups: ConversationGroup[] = [{ id: "g1", name: "Viagens", memory: "" }];

function sidebarProps(overrides: Partial<ConversationSidebarProps> = {}): ConversationSidebarProps {
  return {
    conversations: [conversation("c1"), conversation("c2", { groupId: "g1" })],
    activeId: null,
    user,
    open: false,
    searchOpen: false,
    onToggleSearch: vi.fn(),
    showArchived: false,
    onToggleArchived: vi.fn(),
    onNewChat: vi.fn(),
    onSignOut: vi.fn(),
    onSearch: vi.fn(),
    onRename: vi.fn(),
    onPin: vi.fn(),
    onArchive: vi.fn(),
    onDelete: vi.fn(),
    groups,
    onCreateGroup: vi.fn(),
    onRenameGroup: vi.fn(),
    onDeleteGroup: vi.fn(),
    onEditGroupMemory: vi.fn(),
    onMoveToGroup: vi.fn(),
    ...overrides,
  };
}

function renderSidebar(overrides: Partial<ConversationSidebarProps> = {}) {
  const platform = fakePlatform();
  const props = sidebarProps(overrides);
  const view = render(
    <PlatformProvider adapter={platform}>
      <ConversationSidebar {...props} />
    </PlatformProvider>,
  );
  const rerender = (next: Partial<ConversationSidebarProps>) =>
    view.rerender(
      <PlatformProvider adapter={platform}>
        <ConversationSidebar {...props} {...next} />
      </PlatformProvider>,
    );
  return { ...view, props, platform, rerender };
}

function openMenuOf(title: string) {
  const row = screen.getByText(title).closest(".vn-conversation-row") as HTMLElement;
  fireEvent.click(within(row).getByRole("button", { name: "Opções" }));
  return screen.getByRole("menu", { name: "Opções da conversa" });
}

beforeEach(() => localStorage.clear());
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("ConversationSidebar rows", () => {
  it("opens a conversation through the platform and then reports the navigation", () => {
    const onNavigate = vi.fn();
    const { platform } = renderSidebar({ onNavigate, activeId: "c1" });
    const title = screen.getByRole("button", { name: "Conversa c1" });
    expect([...title.classList]).toContain("vn-conversation-active");
    fireEvent.click(title);
    expect(platform.navigate).toHaveBeenCalledWith("/chat/c1");
    expect(onNavigate).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["a new title", "  Férias no Gerês  ", [["c1", "Férias no Gerês"]]],
    ["the same title", "Conversa c1", []],
    ["only blanks", "   ", []],
  ])("renaming to %s", (_name, typed, calls) => {
    const { props } = renderSidebar();
    fireEvent.click(within(openMenuOf("Conversa c1")).getByRole("menuitem", { name: /Renomear/ }));
    const field = screen.getByRole("textbox", { name: "Novo título da conversa" });
    expect((field as HTMLInputElement).value).toBe("Conversa c1");
    expect(document.activeElement).toBe(field);
    fireEvent.change(field, { target: { value: typed } });
    fireEvent.keyDown(field, { key: "Enter" });
    expect(vi.mocked(props.onRename).mock.calls).toEqual(calls);
    expect(screen.queryByRole("textbox", { name: "Novo título da conversa" })).toBeNull();
  });

  it("lets only a title that does not fit slide, once its row is hovered or focused", () => {
    // jsdom lays nothing out: a title is 8px a character in a 120px wide row.
    vi.spyOn(HTMLElement.prototype, "scrollWidth", "get").mockImplementation(function (this: HTMLElement) {
      return this.textContent.length * 8;
    });
    vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockReturnValue(120);
    const long = "Roteiro de três dias pelo Gerês com crianças";
    const other = "Orçamento da viagem de carro ao Algarve";
    renderSidebar({
      conversations: [conversation("c1"), conversation("c2", { title: long }), conversation("c3", { title: other })],
    });
    const slides = (title: string) =>
      (screen.getByText(title).closest(".vn-conversation-title-wrap") as HTMLElement).hasAttribute("data-slides");
    const rowOf = (title: string) => screen.getByText(title).closest(".vn-conversation-row") as HTMLElement;
    expect(slides(long)).toBe(false);

    fireEvent.pointerEnter(rowOf(long));
    fireEvent.pointerEnter(rowOf("Conversa c1"));
    fireEvent.focus(screen.getByRole("button", { name: other }));
    expect([long, "Conversa c1", other].map(slides)).toEqual([true, false, true]);
  });

  it("Escape cancels a rename without sending it", () => {
    const { props } = renderSidebar();
    fireEvent.click(within(openMenuOf("Conversa c1")).getByRole("menuitem", { name: /Renomear/ }));
    const field = screen.getByRole("textbox", { name: "Novo título da conversa" });
    fireEvent.change(field, { target: { value: "Outro" } });
    fireEvent.keyDown(field, { key: "Escape" });
    fireEvent.blur(field);
    expect(props.onRename).not.toHaveBeenCalled();
    expect(screen.getByText("Conversa c1")).toBeTruthy();
  });
});

describe("ConversationSidebar context menu", () => {
  it("deletes on a second press within 3 s, and not after the confirmation lapsed", () => {
    vi.useFakeTimers();
    const { props } = renderSidebar();
    let menu = openMenuOf("Conversa c1");
    fireEvent.click(within(menu).getByRole("menuitem", { name: "Apagar" }));
    expect(within(menu).getByRole("menuitem", { name: "Apagar mesmo?" })).toBeTruthy();
    act(() => {
      vi.advanceTimersByTime(3001);
    });
    fireEvent.click(within(menu).getByRole("menuitem", { name: "Apagar" }));
    expect(props.onDelete).not.toHaveBeenCalled();
    act(() => {
      vi.advanceTimersByTime(2900);
    });
    fireEvent.click(within(menu).getByRole("menuitem", { name: "Apagar mesmo?" }));
    expect(props.onDelete).toHaveBeenCalledWith("c1");
    expect(screen.queryByRole("menu")).toBeNull();

    // A reopened menu starts unarmed.
    menu = openMenuOf("Conversa c1");
    expect(within(menu).getByRole("menuitem", { name: "Apagar" })).toBeTruthy();
  });

  it("closes on the same button, Escape, an outside press and a scroll, and clears the confirmation", () => {
    renderSidebar();
    const button = () =>
      within(screen.getByText("Conversa c1").closest(".vn-conversation-row") as HTMLElement).getByRole("button", {
        name: "Opções",
      });
    const closers: Array<() => void> = [
      () => fireEvent.click(button()),
      () => fireEvent.keyDown(document, { key: "Escape" }),
      () => fireEvent.mouseDown(document.body),
      () => fireEvent.scroll(window),
      () => fireEvent(window, new Event("resize")),
    ];
    for (const close of closers) {
      const menu = openMenuOf("Conversa c1");
      fireEvent.click(within(menu).getByRole("menuitem", { name: "Apagar" }));
      close();
      expect(screen.queryByRole("menu")).toBeNull();
    }
    expect(within(openMenuOf("Conversa c1")).queryByRole("menuitem", { name: "Apagar mesmo?" })).toBeNull();
  });

  it("pressing another row's options button switches menus", () => {
    renderSidebar({ groups: [], conversations: [conversation("c1"), conversation("c3")] });
    openMenuOf("Conversa c1");
    const other = within(screen.getByText("Conversa c3").closest(".vn-conversation-row") as HTMLElement).getByRole(
      "button",
      { name: "Opções" },
    );
    fireEvent.mouseDown(other);
    fireEvent.click(other);
    expect(screen.getAllByRole("menu")).toHaveLength(1);
    expect(other.getAttribute("aria-expanded")).toBe("true");
  });

  it("opens upwards near the window's bottom", () => {
    renderSidebar();
    const button = within(screen.getByText("Conversa c1").closest(".vn-conversation-row") as HTMLElement).getByRole(
      "button",
      { name: "Opções" },
    );
    button.getBoundingClientRect = () => ({ top: 700, bottom: 728, left: 190 }) as DOMRect;
    fireEvent.click(button);
    const menu = screen.getByRole("menu", { name: "Opções da conversa" });
    expect(menu.style.top).toBe(`${700 - 6 - 190}px`);
    expect(menu.parentElement).toBe(document.body);
  });

  it("pins, archives and moves, marking the current group and offering to take it out", () => {
    const { props } = renderSidebar({ conversations: [conversation("c1", { pinned: true, groupId: "g1" })] });
    fireEvent.click(screen.getByRole("button", { name: /Viagens/ }));
    let menu = openMenuOf("Conversa c1");
    fireEvent.click(within(menu).getByRole("menuitem", { name: "Desafixar" }));
    expect(props.onPin).toHaveBeenCalledWith("c1", false);

    menu = openMenuOf("Conversa c1");
    fireEvent.click(within(menu).getByRole("menuitem", { name: "Mover para grupo" }));
    expect(within(menu).getByRole("menuitemradio", { name: "Viagens" }).getAttribute("aria-checked")).toBe("true");
    fireEvent.click(within(menu).getByRole("menuitem", { name: "Tirar do grupo" }));
    expect(props.onMoveToGroup).toHaveBeenCalledWith("c1", null);

    fireEvent.click(within(openMenuOf("Conversa c1")).getByRole("menuitem", { name: "Arquivar" }));
    expect(props.onArchive).toHaveBeenCalledWith("c1");
  });

  it("offers Desarquivar in the archive view", () => {
    const onUnarchive = vi.fn();
    renderSidebar({ showArchived: true, onUnarchive });
    expect(screen.getByText("Arquivadas", { selector: ".vn-section-label" })).toBeTruthy();
    expect(screen.queryByText("Grupos")).toBeNull();
    fireEvent.click(within(openMenuOf("Conversa c2")).getByRole("menuitem", { name: "Desarquivar" }));
    expect(onUnarchive).toHaveBeenCalledWith("c2");
  });
});

describe("ConversationSidebar groups", () => {
  it("shows a group's count and, expanded, its conversations or the empty note", () => {
    renderSidebar({ groups: [...groups, { id: "g2", name: "Trabalho", memory: "" }] });
    const viagens = screen.getByRole("button", { name: /Viagens/ });
    expect([...within(viagens).getByText("1").classList]).toContain("vn-group-count");
    expect(screen.queryByText("Conversa c2")).toBeNull();
    fireEvent.click(viagens);
    expect(screen.getByText("Conversa c2")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: /Trabalho/ }));
    expect(screen.getByText("Sem conversas — usa «Mover para grupo» numa conversa.")).toBeTruthy();
  });

  it("creates a group from the trimmed name; Escape or a blank name creates none", () => {
    const { props } = renderSidebar();
    const add = screen.getByRole("button", { name: "Criar grupo" });
    fireEvent.click(add);
    let field = screen.getByRole("textbox", { name: "Nome do novo grupo" });
    expect(field.getAttribute("placeholder")).toBe("Nome do grupo…");
    fireEvent.change(field, { target: { value: "  Casa  " } });
    fireEvent.blur(field);
    expect(props.onCreateGroup).toHaveBeenCalledWith("Casa");

    for (const finish of [(input: HTMLElement) => fireEvent.keyDown(input, { key: "Escape" }), fireEvent.blur]) {
      fireEvent.click(add);
      field = screen.getByRole("textbox", { name: "Nome do novo grupo" });
      fireEvent.change(field, { target: { value: finish === fireEvent.blur ? "  " : "Outro" } });
      finish(field);
    }
    expect(props.onCreateGroup).toHaveBeenCalledTimes(1);
  });

  it("renames, edits the memory and deletes a group from its menu", () => {
    vi.useFakeTimers();
    const { props } = renderSidebar();
    const openGroupMenu = () => {
      fireEvent.click(screen.getByRole("button", { name: "Opções do grupo" }));
      return screen.getByRole("menu", { name: "Opções do grupo" });
    };
    fireEvent.click(within(openGroupMenu()).getByRole("menuitem", { name: "Renomear" }));
    const field = screen.getByRole("textbox", { name: "Novo nome do grupo" });
    fireEvent.change(field, { target: { value: " Férias " } });
    fireEvent.keyDown(field, { key: "Enter" });
    expect(props.onRenameGroup).toHaveBeenCalledWith("g1", "Férias");

    fireEvent.click(within(openGroupMenu()).getByRole("menuitem", { name: "Memória partilhada" }));
    expect(props.onEditGroupMemory).toHaveBeenCalledWith(groups[0]);

    const menu = openGroupMenu();
    fireEvent.click(within(menu).getByRole("menuitem", { name: "Apagar grupo" }));
    act(() => {
      vi.advanceTimersByTime(1000);
    });
    fireEvent.click(within(menu).getByRole("menuitem", { name: "Apagar mesmo?" }));
    expect(props.onDeleteGroup).toHaveBeenCalledWith("g1");
  });
});

describe("ConversationSidebar navigation and collapse", () => {
  it("says when there is nothing to list", () => {
    const { rerender } = renderSidebar({ conversations: [], groups: [] });
    expect(screen.getByText("Ainda não há conversas.")).toBeTruthy();
    rerender({ conversations: [], groups: [], showArchived: true });
    expect(screen.getByText("Sem conversas arquivadas.")).toBeTruthy();
    // A filter that matches nothing does not claim the account is empty.
    rerender({ conversations: [], groups: [], searchOpen: true, searchText: "xyz" });
    expect(screen.queryByText("Ainda não há conversas.")).toBeNull();
  });

  it("starts collapsed from storage; opening the search expands it and stores 0", () => {
    localStorage.setItem("vn-sidebar-collapsed", "1");
    const { container, rerender } = renderSidebar();
    const aside = container.querySelector("aside") as HTMLElement;
    expect([...aside.classList]).toContain("vn-sidebar-collapsed");
    rerender({ searchOpen: true });
    expect([...aside.classList]).not.toContain("vn-sidebar-collapsed");
    expect(localStorage.getItem("vn-sidebar-collapsed")).toBe("0");
    // With the search still open it can be collapsed again.
    fireEvent.click(screen.getByRole("button", { name: "Encolher menu" }));
    expect([...aside.classList]).toContain("vn-sidebar-collapsed");
    expect(localStorage.getItem("vn-sidebar-collapsed")).toBe("1");
  });

  it("hands the header its collapse state and stores each toggle", () => {
    const renderHeader = vi.fn(({ collapsed, toggle }: { collapsed: boolean; toggle: () => void }) => (
      <button type="button" onClick={toggle}>
        {collapsed ? "mostrar" : "ocultar"}
      </button>
    ));
    renderSidebar({ renderHeader });
    fireEvent.click(screen.getByRole("button", { name: "ocultar" }));
    expect(localStorage.getItem("vn-sidebar-collapsed")).toBe("1");
    fireEvent.click(screen.getByRole("button", { name: "mostrar" }));
    expect(localStorage.getItem("vn-sidebar-collapsed")).toBe("0");
    // With the app's own header the sidebar offers no workspace entries of its own.
    expect(screen.queryByRole("button", { name: "VornWork" })).toBeNull();
  });

  it("the search field filters, and Escape clears and closes it", () => {
    const { props } = renderSidebar({ searchOpen: true, searchText: "via" });
    const field = screen.getByRole("searchbox", { name: "Procurar conversas" });
    expect(document.activeElement).toBe(field);
    fireEvent.change(field, { target: { value: "viag" } });
    expect(props.onSearch).toHaveBeenLastCalledWith("viag");
    fireEvent.keyDown(field, { key: "Escape" });
    expect(props.onSearch).toHaveBeenLastCalledWith("");
    expect(props.onToggleSearch).toHaveBeenCalledTimes(1);
  });
});

// The sidebar with the app's state behind it (its search open): what a choice does shows in the same update.
function StatefulSidebar({ start }: { start: Conversation[] }) {
  const [conversations, setConversations] = useState(start);
  const [searchOpen, setSearchOpen] = useState(true);
  const change = (id: string, fields: Partial<Conversation>) =>
    setConversations((list) => list.map((item) => (item.id === id ? { ...item, ...fields } : item)));
  return (
    <PlatformProvider adapter={fakePlatform()}>
      <ConversationSidebar
        {...sidebarProps({ conversations, groups: [], searchOpen })}
        onToggleSearch={() => setSearchOpen((now) => !now)}
        onRename={(id, title) => change(id, { title })}
        onPin={(id, pinned) => change(id, { pinned })}
        onArchive={(id) => setConversations((list) => list.filter((item) => item.id !== id))}
      />
    </PlatformProvider>
  );
}

const optionsOf = (title: string) =>
  within(screen.getByText(title).closest(".vn-conversation-row") as HTMLElement).getByRole("button", {
    name: "Opções",
  });
const settle = () => act(() => Promise.resolve());

describe("ConversationSidebar focus", () => {
  it("Escape in a row's menu gives the focus back to the row's options button", () => {
    renderSidebar();
    const menu = openMenuOf("Conversa c1");
    expect(menu.contains(document.activeElement)).toBe(true);
    fireEvent.keyDown(document.activeElement!, { key: "Escape" });
    expect(screen.queryByRole("menu")).toBeNull();
    expect(document.activeElement).toBe(optionsOf("Conversa c1"));
  });

  it("Escape in a group's menu gives the focus back to the group's options button", () => {
    renderSidebar();
    const button = screen.getByRole("button", { name: "Opções do grupo" });
    fireEvent.click(button);
    fireEvent.keyDown(document.activeElement!, { key: "Escape" });
    expect(document.activeElement).toBe(button);
  });

  it("a row's options button stays shown while its menu is open", () => {
    renderSidebar();
    openMenuOf("Conversa c1");
    const button = optionsOf("Conversa c1");
    expect(button.getAttribute("aria-expanded")).toBe("true");
    expect(button.className.split(" ")).toContain("aria-expanded:opacity-100");
  });

  it("pinning a conversation moves its row, and the focus follows to the row's options button", async () => {
    render(<StatefulSidebar start={[conversation("c1"), conversation("c2")]} />);
    const before = optionsOf("Conversa c2");
    fireEvent.click(within(openMenuOf("Conversa c2")).getByRole("menuitem", { name: "Fixar" }));
    await settle();
    const after = optionsOf("Conversa c2");
    expect(after).not.toBe(before);
    expect(document.activeElement).toBe(after);
  });

  it("archiving a conversation takes its row away, and the focus goes to the list, not the page's body", async () => {
    const { container } = render(<StatefulSidebar start={[conversation("c1"), conversation("c2")]} />);
    fireEvent.click(within(openMenuOf("Conversa c1")).getByRole("menuitem", { name: "Arquivar" }));
    await settle();
    expect(screen.queryByText("Conversa c1")).toBeNull();
    expect(document.activeElement).toBe(container.querySelector(".vn-conversation-list"));
  });

  it.each([
    ["Escape", "Outro"],
    ["Enter", "Novo nome"],
  ])("a rename ended with %s gives the focus to the row's options button", async (key, typed) => {
    render(<StatefulSidebar start={[conversation("c1")]} />);
    fireEvent.click(within(openMenuOf("Conversa c1")).getByRole("menuitem", { name: /Renomear/ }));
    const field = screen.getByRole("textbox", { name: "Novo título da conversa" });
    fireEvent.change(field, { target: { value: typed } });
    fireEvent.keyDown(field, { key });
    await settle();
    const title = key === "Enter" ? typed : "Conversa c1";
    expect(document.activeElement).toBe(optionsOf(title));
  });

  it("closing the search with Escape gives the focus to the search button", async () => {
    render(<StatefulSidebar start={[conversation("c1")]} />);
    fireEvent.keyDown(screen.getByRole("searchbox", { name: "Procurar conversas" }), { key: "Escape" });
    await settle();
    expect(screen.queryByRole("searchbox")).toBeNull();
    expect(document.activeElement?.textContent).toMatch(/Pesquisar/);
  });
});

import { PanelLeftClose, PanelLeftOpen, Plus } from "lucide-react";
import { Fragment, useCallback, useEffect, useMemo, useRef, useState, type ReactNode, type RefObject } from "react";
import { BrandWordmark, catchLostFocus, UserMenu, type SessionUser, usePlatform } from "../../foundation";
import type { Conversation, ConversationGroup } from "../records";
import { InlineRename } from "../screen/InlineRename";
import { ConversationContextMenu } from "./ConversationContextMenu";
import { ConversationRow } from "./ConversationRow";
import { sidebarPlaces } from "./conversationPlaces";
import { GroupMenu } from "./GroupMenu";
import { GroupRow } from "./GroupRow";
import { conversationMenuPosition, groupMenuPosition, type MenuPosition } from "./menuPlacement";
import { groupOptionsKey, optionsButton } from "./optionsButtons";
import { SidebarNav } from "./SidebarNav";
import { SidebarSearch } from "./SidebarSearch";
import { useSidebarCollapsed } from "./useSidebarCollapsed";

export type SidebarHeaderArgs = { collapsed: boolean; toggle: () => void };

export type ConversationSidebarProps = {
  /** Already filtered by the screen. */
  conversations: readonly Conversation[];
  activeId: string | null;
  user: SessionUser;
  /** Shown over the page on narrow screens. */
  open: boolean;
  /** Called after any navigation, so that the narrow-screen sidebar closes. */
  onNavigate?: () => void;
  searchRef?: RefObject<HTMLInputElement | null>;
  searchOpen: boolean;
  /** The filter text, shown in the search field. */
  searchText?: string;
  onToggleSearch: () => void;
  onOpenGlobalSearch?: () => void;
  showArchived: boolean;
  onToggleArchived: () => void;
  onNewChat: () => void;
  onNewTemporary?: () => void;
  onSignOut: () => void;
  onSearch: (text: string) => void;
  onRename: (id: string, title: string) => void;
  onPin?: (id: string, pinned: boolean) => void;
  onArchive?: (id: string) => void;
  onUnarchive?: (id: string) => void;
  onDelete?: (id: string) => void;
  groups?: readonly ConversationGroup[];
  onCreateGroup?: (name: string) => void;
  onRenameGroup?: (id: string, name: string) => void;
  onDeleteGroup?: (id: string) => void;
  onEditGroupMemory?: (group: ConversationGroup) => void;
  onMoveToGroup?: (id: string, groupId: string | null) => void;
  showDeveloper?: boolean;
  developerHref?: string;
  hasMore?: boolean;
  loadingMore?: boolean;
  onLoadMore?: () => void;
  onOpenSettings?: (section?: string) => void;
  onOpenArtifacts?: () => void;
  onOpenWorkTasks?: () => void;
  workspaceNavigation?: ReactNode;
  renderHeader?: (args: SidebarHeaderArgs) => ReactNode;
};

type OpenMenu = { id: string; position: MenuPosition };

const viewport = () => ({ width: window.innerWidth, height: window.innerHeight });
const noGroups: readonly ConversationGroup[] = [];

/** The chat's left column: navigation, the conversations by group, pin and age, their menus, and the account. */
export function ConversationSidebar(props: ConversationSidebarProps) {
  const {
    conversations,
    activeId,
    groups = noGroups,
    showArchived,
    searchOpen,
    onNavigate,
    renderHeader,
    workspaceNavigation,
  } = props;
  const platform = usePlatform();
  const { collapsed, toggle, expand } = useSidebarCollapsed();
  const [now, setNow] = useState<number | null>(null);
  const [menu, setMenu] = useState<OpenMenu | null>(null);
  const [renamingId, setRenamingId] = useState<string | null>(null);
  const [groupMenu, setGroupMenu] = useState<OpenMenu | null>(null);
  const [renamingGroupId, setRenamingGroupId] = useState<string | null>(null);
  const [expanded, setExpanded] = useState<ReadonlySet<string>>(() => new Set());
  const [creatingGroup, setCreatingGroup] = useState(false);

  // eslint-disable-next-line react-hooks/set-state-in-effect -- the dates are grouped by the clock once mounted
  useEffect(() => setNow(Date.now()), []);

  // Opening the search while collapsed brings the sidebar back; collapsing it with the search open stays possible.
  const searchWasOpen = useRef(searchOpen);
  useEffect(() => {
    if (searchOpen && !searchWasOpen.current && collapsed) expand();
    searchWasOpen.current = searchOpen;
  }, [searchOpen, collapsed, expand]);

  const places = useMemo(
    () => sidebarPlaces(conversations, groups, { archived: showArchived, now }),
    [conversations, groups, showArchived, now],
  );

  const go = useCallback((path: string) => platform.navigate(path), [platform]);
  const openConversation = useCallback(
    (id: string) => {
      go(`/chat/${id}`);
      onNavigate?.();
    },
    [go, onNavigate],
  );
  const closeMenu = useCallback(() => setMenu(null), []);
  const closeGroupMenu = useCallback(() => setGroupMenu(null), []);
  // A row's menu, or its rename, gives the focus back to the row's options button, else to the list.
  const listRef = useRef<HTMLDivElement>(null);
  const focusBack = (key: string) => optionsButton(key) ?? listRef.current;
  const searchButtonRef = useRef<HTMLButtonElement>(null);
  const closeSearch = () => {
    props.onToggleSearch();
    catchLostFocus(() => [searchButtonRef.current]);
  };
  const endRename = (key: string, end: () => void) => {
    end();
    catchLostFocus(() => [focusBack(key)]);
  };

  const toggleMenu = (conversation: Conversation, button: HTMLElement) => {
    setGroupMenu(null);
    setMenu((open) =>
      open?.id === conversation.id
        ? null
        : { id: conversation.id, position: conversationMenuPosition(button.getBoundingClientRect(), viewport()) },
    );
  };
  const toggleGroupMenu = (group: ConversationGroup, button: HTMLElement) => {
    setMenu(null);
    setGroupMenu((open) =>
      open?.id === group.id
        ? null
        : { id: group.id, position: groupMenuPosition(button.getBoundingClientRect(), viewport()) },
    );
  };
  const toggleGroup = (id: string) =>
    setExpanded((open) => {
      const next = new Set(open);
      if (!next.delete(id)) next.add(id);
      return next;
    });

  const row = (conversation: Conversation) => (
    <ConversationRow
      key={conversation.id}
      conversation={conversation}
      active={conversation.id === activeId}
      renaming={conversation.id === renamingId}
      menuOpen={menu?.id === conversation.id}
      onOpen={openConversation}
      onToggleMenu={toggleMenu}
      onRename={props.onRename}
      onRenameEnd={() => endRename(conversation.id, () => setRenamingId(null))}
    />
  );

  const menuConversation = menu ? conversations.find((conversation) => conversation.id === menu.id) : undefined;
  const menuGroup = groupMenu ? groups.find((group) => group.id === groupMenu.id) : undefined;
  const showGroups = !showArchived && (groups.length > 0 || props.onCreateGroup !== undefined);

  const classes = ["vn-sidebar"];
  if (props.open) classes.push("vn-sidebar-open");
  if (collapsed) classes.push("vn-sidebar-collapsed");

  return (
    <aside className={classes.join(" ")} aria-label="Conversas">
      <div className="vn-sidebar-brand">
        {renderHeader ? (
          <>
            {renderHeader({ collapsed, toggle })}
            {collapsed ? null : <BrandWordmark width={148} />}
          </>
        ) : (
          <>
            <BrandWordmark width={128} />
            <button
              type="button"
              className="vn-sidebar-collapse"
              aria-label={collapsed ? "Expandir menu" : "Encolher menu"}
              title={collapsed ? "Expandir" : "Encolher"}
              aria-expanded={!collapsed}
              onClick={toggle}
            >
              {collapsed ? (
                <PanelLeftOpen size={16} aria-hidden="true" />
              ) : (
                <PanelLeftClose size={16} aria-hidden="true" />
              )}
            </button>
          </>
        )}
      </div>
      {workspaceNavigation}
      <SidebarNav
        searchOpen={searchOpen}
        showArchived={showArchived}
        showWorkspaces={workspaceNavigation === undefined && renderHeader === undefined}
        onNewChat={props.onNewChat}
        onNewTemporary={props.onNewTemporary}
        onToggleSearch={props.onToggleSearch}
        onOpenArtifacts={props.onOpenArtifacts}
        onOpenWorkTasks={props.onOpenWorkTasks}
        onToggleArchived={props.onToggleArchived}
        searchButtonRef={searchButtonRef}
        go={go}
        onNavigate={onNavigate}
      />
      {searchOpen ? (
        <SidebarSearch
          value={props.searchText ?? ""}
          searchRef={props.searchRef}
          onSearch={props.onSearch}
          onClose={closeSearch}
          onOpenGlobalSearch={props.onOpenGlobalSearch}
          onNavigate={onNavigate}
        />
      ) : null}
      <div ref={listRef} className="vn-conversation-list" tabIndex={-1}>
        {showGroups ? (
          <>
            <div className="vn-section-row">
              <span className="vn-section-label">Grupos</span>
              {props.onCreateGroup ? (
                <button
                  type="button"
                  className="vn-section-add"
                  aria-label="Criar grupo"
                  title="Criar grupo"
                  onClick={() => setCreatingGroup(true)}
                >
                  <Plus size={14} aria-hidden="true" />
                </button>
              ) : null}
            </div>
            {creatingGroup ? (
              <div className="vn-conversation-row group">
                <InlineRename
                  className="vn-rename-input"
                  label="Nome do novo grupo"
                  placeholder="Nome do grupo…"
                  initial=""
                  onCancel={() => setCreatingGroup(false)}
                  onCommit={(value) => {
                    setCreatingGroup(false);
                    const name = value.trim();
                    if (name !== "") props.onCreateGroup?.(name);
                  }}
                />
              </div>
            ) : null}
            {places.groups.map(({ group, conversations: members }) => (
              <GroupRow
                key={group.id}
                group={group}
                count={members.length}
                expanded={expanded.has(group.id)}
                renaming={group.id === renamingGroupId}
                menuOpen={groupMenu?.id === group.id}
                onToggle={toggleGroup}
                onToggleMenu={toggleGroupMenu}
                onRename={props.onRenameGroup}
                onRenameEnd={() => endRename(groupOptionsKey(group.id), () => setRenamingGroupId(null))}
              >
                {members.map(row)}
              </GroupRow>
            ))}
          </>
        ) : null}
        {places.sections.map((section) => (
          <Fragment key={section.key}>
            <div className="vn-section-row">
              <span className="vn-section-label">{section.label}</span>
            </div>
            {section.conversations.map(row)}
          </Fragment>
        ))}
        {/* Under a filter an empty list means no match, not an empty account. */}
        {conversations.length === 0 && (props.searchText ?? "").trim() === "" ? (
          <p className="vn-sidebar-empty">{showArchived ? "Sem conversas arquivadas." : "Ainda não há conversas."}</p>
        ) : null}
        {props.hasMore && props.onLoadMore ? (
          <button type="button" className="vn-load-more" disabled={props.loadingMore} onClick={props.onLoadMore}>
            {props.loadingMore ? "A carregar…" : "Carregar mais"}
          </button>
        ) : null}
      </div>
      <UserMenu
        user={props.user}
        onNavigate={(path) => {
          go(path);
          onNavigate?.();
        }}
        onSignOut={props.onSignOut}
        {...(props.onOpenSettings ? { onOpenSettings: props.onOpenSettings } : {})}
        showDeveloper={props.showDeveloper ?? true}
        developerHref={props.developerHref ?? "/developers"}
      />
      {menu && menuConversation ? (
        <ConversationContextMenu
          conversation={menuConversation}
          position={menu.position}
          groups={groups}
          archivedView={showArchived}
          focusBack={() => focusBack(menuConversation.id)}
          onClose={closeMenu}
          onRename={() => setRenamingId(menuConversation.id)}
          onPin={props.onPin}
          onMoveToGroup={props.onMoveToGroup}
          onArchive={props.onArchive}
          onUnarchive={props.onUnarchive}
          onDelete={props.onDelete}
        />
      ) : null}
      {groupMenu && menuGroup ? (
        <GroupMenu
          group={menuGroup}
          position={groupMenu.position}
          focusBack={() => focusBack(groupOptionsKey(menuGroup.id))}
          onClose={closeGroupMenu}
          onRename={() => setRenamingGroupId(menuGroup.id)}
          onEditMemory={props.onEditGroupMemory}
          onDelete={props.onDeleteGroup}
        />
      ) : null}
    </aside>
  );
}

import { describe, expect, it } from "vitest";
import { activePathOf, chatModeFor, conversationIdOf, hashAliasOf } from "./routes";
import { settingsSectionFor } from "./settingsSectionFor";

describe("settingsSectionFor", () => {
  it.each([
    ["general", "general"],
    ["vornwork", "vornwork"],
    ["seguranca", "seguranca"],
    ["app", "app"],
    ["conta", "account"],
    ["aparencia", "appearance"],
    ["personalizacao", "personalization"],
    ["notificacoes", "notifications"],
    ["connectors", "mcp"],
    ["ligacoes", "mcp"],
    ["security", "seguranca"],
    ["privacy", "data"],
    ["dados", "data"],
    ["code", "app"],
    ["shortcuts", "app"],
    ["desktop", "app"],
    ["ajuda", "about"],
    ["help", "about"],
    ["Conta", "general"],
    ["ligações", "general"],
    ["", "general"],
    [undefined, "general"],
    ["toString", "general"],
  ])("%j opens %s", (alias, section) => {
    expect(settingsSectionFor(alias)).toBe(section);
  });
});

describe("route helpers", () => {
  it.each([
    ["/chat", "/chat", undefined],
    ["/library#x", "/library", "x"],
    ["/settings#ligacoes#mais", "/settings", "ligacoes"],
    ["/settings#", "/settings", ""],
    ["#só", "", "só"],
  ])("%s is the active path %s with the alias %j", (path, active, alias) => {
    expect(activePathOf(path)).toBe(active);
    expect(hashAliasOf(path)).toBe(alias);
  });

  it.each([
    ["/chat/abc", "abc"],
    ["/chat/abc#msg-1", "abc#msg-1"],
    ["/chat/", null],
    ["/chat", null],
    ["/chatx/abc", null],
  ])("the conversation of %s is %j", (path, id) => {
    expect(conversationIdOf(path)).toBe(id);
  });

  it.each([
    ["/work", "work"],
    ["/help", "help"],
    ["/chat", "chat"],
    ["/chat/abc", "chat"],
  ])("the chat on %s opens in %s mode", (path, mode) => {
    expect(chatModeFor(path)).toBe(mode);
  });
});

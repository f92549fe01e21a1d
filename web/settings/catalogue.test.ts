import { describe, expect, it } from "vitest";
import {
  catalogueForPlatform,
  definicoesForPlatform,
  desktopSettingsItems,
  iconFor,
  settingsCatalogue,
  settingsGroups,
  settingsIcons,
  toNavItems,
  type SettingsSection,
} from "./catalogue";
import { foldForSearch, settingsListEntries, visibleSettingsItems } from "./settingsSearch";

const sectionIds = [
  "general",
  "personalization",
  "appearance",
  "notifications",
  "mcp",
  "vornwork",
  "account",
  "seguranca",
  "usage",
  "data",
  "about",
  "app",
];

describe("the catalogue", () => {
  it("keeps the groups in order", () => {
    expect(settingsGroups.map((group) => [group.id, group.rotulo])).toEqual([
      ["personalizar", "Personalizar"],
      ["ferramentas", "Ferramentas"],
      ["conta", "A tua conta"],
      ["ajuda", "Ajuda"],
    ]);
  });

  it.each([
    ["general", "Perfil", "personalizar", "user-round", "UserRound", "nome email sobre ti atividade"],
    [
      "personalization",
      "Personalização",
      "personalizar",
      "wand-2",
      "WandSparkles",
      "instruções estilo resposta memória modelo",
    ],
    ["appearance", "Aparência", "personalizar", "sun", "Sun", "tema claro escuro letra tamanho texto movimento"],
    ["notifications", "Notificações", "personalizar", "bell", "Bell", "avisos alertas resposta pronta push"],
    ["mcp", "Ligações", "ferramentas", "plug", "Plug", "mcp servidores ferramentas serviços integrações"],
    [
      "vornwork",
      "VornWork",
      "ferramentas",
      "briefcase-business",
      "BriefcaseBusiness",
      "work tarefas aprovação automático planear sites permitir sempre sessões guardadas",
    ],
    [
      "account",
      "Conta",
      "conta",
      "settings-2",
      "Settings2",
      "email password palavra-passe contas ligadas google apple apagar",
    ],
    [
      "seguranca",
      "Segurança",
      "conta",
      "shield-check",
      "ShieldCheck",
      "dois passos 2fa dispositivos sessões aparelhos chaves api apps revogar",
    ],
    ["usage", "Utilização", "conta", "bar-chart-3", "ChartColumn", "limites mensagens tokens consumo custo"],
    ["data", "Os teus dados", "conta", "database", "Database", "exportar descarregar arquivadas apagar conversas"],
    [
      "about",
      "Ajuda e informação",
      "ajuda",
      "circle-help",
      "CircleQuestionMark",
      "ajuda suporte sugestão termos privacidade versão legal",
    ],
    [
      "app",
      "Esta aplicação",
      "ajuda",
      "monitor-smartphone",
      "MonitorSmartphone",
      "aplicação app atalhos atualizações vibração voz descarregar",
    ],
  ])("section %s", (id, rotulo, grupo, icone, drawn, alias) => {
    const index = settingsCatalogue.findIndex((section) => section.id === id);
    const section = settingsCatalogue[index]!;
    expect(section).toMatchObject({ rotulo, grupo, icone, alias });
    expect(index).toBe(sectionIds.indexOf(id));
    expect(iconFor(icone).displayName).toBe(drawn);
  });

  it("draws the cog for a key the map does not hold", () => {
    expect(iconFor("no-such-icon")).toBe(settingsIcons["settings-2"]);
    expect(iconFor("toString")).toBe(settingsIcons["settings-2"]);
  });

  it("names every desktop item as one data-definicao", () => {
    expect(definicoesForPlatform("desktop")).toEqual([
      "general.cabecalho",
      "general.sobre-ti",
      "general.atividade",
      "personalization.instrucoes",
      "personalization.estilo",
      "personalization.modelo",
      "personalization.memoria",
      "personalization.memorias",
      "appearance.tema",
      "appearance.letra",
      "appearance.tamanho",
      "appearance.enviar",
      "appearance.movimento",
      "notifications.vornwork",
      "mcp.catalogo",
      "vornwork.aprovacao",
      "vornwork.planear",
      "vornwork.permissoes",
      "vornwork.sessoes",
      "account.email",
      "account.contas-ligadas",
      "account.password",
      "account.apagar-conta",
      "seguranca.dois-passos",
      "seguranca.dispositivos",
      "seguranca.sessoes",
      "seguranca.chaves-api",
      "seguranca.apps",
      "usage.consumo",
      "data.exportar",
      "data.arquivadas",
      "data.apagar-conversas",
      "about.ajuda",
      "about.sugestao",
      "about.legal",
      "about.versao",
      "app.vorn-code",
      "app.atalhos",
      "app.atualizacoes",
      "app.janela",
    ]);
  });

  it.each([
    ["web", ["notifications.vornwork", "notifications.navegador"], ["app.descarregar"]],
    ["ios", ["notifications.vornwork", "notifications.resposta-pronta"], ["app.vibracao", "app.voz", "app.atividades"]],
    ["android", ["notifications.vornwork"], ["app.vibracao"]],
  ] as const)("keeps only %s's own items", (platform, notifications, app) => {
    const names = definicoesForPlatform(platform);
    expect(names.filter((name) => name.startsWith("notifications."))).toEqual(notifications);
    expect(names.filter((name) => name.startsWith("app."))).toEqual(app);
    expect(names.includes("appearance.enviar")).toBe(platform === "web");
  });

  it("drops a section left without items, and keeps the order", () => {
    const catalogue: SettingsSection[] = [
      { id: "a", rotulo: "A", grupo: "ajuda", icone: "sun", alias: "", itens: [{ id: "x", rotulo: "X" }] },
      {
        id: "b",
        rotulo: "B",
        grupo: "ajuda",
        icone: "sun",
        alias: "",
        itens: [{ id: "y", rotulo: "Y", plataformas: ["ios"] }],
      },
      {
        id: "c",
        rotulo: "C",
        grupo: "nada",
        icone: "sun",
        alias: "",
        itens: [{ id: "z", rotulo: "Z", plataformas: ["web"] }],
      },
    ];
    expect(catalogueForPlatform("web", catalogue).map((section) => section.id)).toEqual(["a", "c"]);
    expect(toNavItems(catalogueForPlatform("web", catalogue)).map((item) => item.group)).toEqual(["Ajuda", ""]);
  });

  it("lists the twelve desktop sections with their group labels", () => {
    expect(desktopSettingsItems.map((item) => `${item.group}/${item.label}`)).toEqual([
      "Personalizar/Perfil",
      "Personalizar/Personalização",
      "Personalizar/Aparência",
      "Personalizar/Notificações",
      "Ferramentas/Ligações",
      "Ferramentas/VornWork",
      "A tua conta/Conta",
      "A tua conta/Segurança",
      "A tua conta/Utilização",
      "A tua conta/Os teus dados",
      "Ajuda/Ajuda e informação",
      "Ajuda/Esta aplicação",
    ]);
  });

  it("has exactly the route's section ids", () => {
    expect(desktopSettingsItems.map((item) => item.id)).toEqual(sectionIds);
  });
});

describe("the search", () => {
  it.each([
    ["Memória", "memoria"],
    ["AÇÃO", "acao"],
    ["Ligações", "ligacoes"],
    ["e\u0301", "e"],
  ])("folds %j to %j", (text, folded) => {
    expect(foldForSearch(text)).toBe(folded);
  });

  const labels = (search: string) => visibleSettingsItems(desktopSettingsItems, search).map((item) => item.label);
  const all = desktopSettingsItems.map((item) => item.label);

  it.each([
    ["", all],
    ["   ", all],
    ["\u0301\u0300", all],
    ["tema", ["Aparência"]],
    ["  TEMA ", ["Aparência"]],
    ["conta", ["Conta", "Segurança", "Utilização", "Os teus dados"]],
    ["memoria", ["Personalização"]],
    ["ligacoes", ["Ligações"]],
    ["ferramentas", ["Ligações", "VornWork"]],
    ["xyz", []],
    ["a".repeat(100_000), []],
  ])("%j leaves %j", (search, expected) => {
    expect(labels(search)).toEqual(expected);
  });

  it("puts one heading before each run of a group", () => {
    const entries = settingsListEntries(visibleSettingsItems(desktopSettingsItems, "conta"));
    expect(entries.map((entry) => (entry.kind === "group" ? `# ${entry.label}` : entry.item.label))).toEqual([
      "# A tua conta",
      "Conta",
      "Segurança",
      "Utilização",
      "Os teus dados",
    ]);
    const full = settingsListEntries(desktopSettingsItems).filter((entry) => entry.kind === "group");
    expect(full.map((entry) => entry.label)).toEqual(["Personalizar", "Ferramentas", "A tua conta", "Ajuda"]);
  });

  it("gives no heading to a section without a group", () => {
    const [first] = toNavItems([
      { id: "x", rotulo: "X", grupo: "nenhum", icone: "sun", alias: "", itens: [{ id: "i", rotulo: "I" }] },
    ]);
    expect(settingsListEntries([first!]).map((entry) => entry.kind)).toEqual(["section"]);
  });
});

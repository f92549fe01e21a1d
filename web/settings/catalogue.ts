import {
  Bell,
  BriefcaseBusiness,
  ChartColumn,
  CircleQuestionMark,
  Database,
  MonitorSmartphone,
  Plug,
  Settings2,
  ShieldCheck,
  Sun,
  UserRound,
  WandSparkles,
  type LucideIcon,
} from "lucide-react";

export type SettingsPlatform = "web" | "desktop" | "ios" | "android";

export type SettingsGroup = { id: string; rotulo: string };

export type SettingsItem = { id: string; rotulo: string; plataformas?: readonly SettingsPlatform[] };

export type SettingsSection = {
  id: string;
  rotulo: string;
  grupo: string;
  icone: string;
  alias: string;
  itens: readonly SettingsItem[];
};

export type SettingsNavItem = { id: string; label: string; icon: LucideIcon; alias: string; group: string };

export const settingsGroups: readonly SettingsGroup[] = [
  { id: "personalizar", rotulo: "Personalizar" },
  { id: "ferramentas", rotulo: "Ferramentas" },
  { id: "conta", rotulo: "A tua conta" },
  { id: "ajuda", rotulo: "Ajuda" },
];

// Shared with the service's other clients: the items decide which sections a platform has.
export const settingsCatalogue: readonly SettingsSection[] = [
  {
    id: "general",
    rotulo: "Perfil",
    grupo: "personalizar",
    icone: "user-round",
    alias: "nome email sobre ti atividade",
    itens: [
      { id: "cabecalho", rotulo: "Nome e email" },
      { id: "sobre-ti", rotulo: "Sobre ti" },
      { id: "atividade", rotulo: "Atividade" },
    ],
  },
  {
    id: "personalization",
    rotulo: "Personalização",
    grupo: "personalizar",
    icone: "wand-2",
    alias: "instruções estilo resposta memória modelo",
    itens: [
      { id: "instrucoes", rotulo: "Instruções personalizadas" },
      { id: "estilo", rotulo: "Estilo de resposta" },
      { id: "modelo", rotulo: "Modelo por omissão" },
      { id: "memoria", rotulo: "Memória" },
      { id: "memorias", rotulo: "O que sei sobre ti" },
    ],
  },
  {
    id: "appearance",
    rotulo: "Aparência",
    grupo: "personalizar",
    icone: "sun",
    alias: "tema claro escuro letra tamanho texto movimento",
    itens: [
      { id: "tema", rotulo: "Tema" },
      { id: "letra", rotulo: "Tipo de letra" },
      { id: "tamanho", rotulo: "Tamanho do texto" },
      { id: "enviar", rotulo: "Enviar mensagens", plataformas: ["web", "desktop"] },
      { id: "movimento", rotulo: "Reduzir movimento" },
    ],
  },
  {
    id: "notifications",
    rotulo: "Notificações",
    grupo: "personalizar",
    icone: "bell",
    alias: "avisos alertas resposta pronta push",
    itens: [
      { id: "vornwork", rotulo: "Avisos do VornWork no telemóvel" },
      { id: "resposta-pronta", rotulo: "Avisar quando a resposta estiver pronta", plataformas: ["ios"] },
      { id: "navegador", rotulo: "Avisos neste navegador", plataformas: ["web"] },
    ],
  },
  {
    id: "mcp",
    rotulo: "Ligações",
    grupo: "ferramentas",
    icone: "plug",
    alias: "mcp servidores ferramentas serviços integrações",
    itens: [{ id: "catalogo", rotulo: "Serviços ligados e catálogo" }],
  },
  {
    id: "vornwork",
    rotulo: "VornWork",
    grupo: "ferramentas",
    icone: "briefcase-business",
    alias: "work tarefas aprovação automático planear sites permitir sempre sessões guardadas",
    itens: [
      { id: "aprovacao", rotulo: "Modo de aprovação" },
      { id: "planear", rotulo: "Planear antes de agir" },
      { id: "permissoes", rotulo: "Permissões guardadas" },
      { id: "sessoes", rotulo: "Sessões guardadas" },
    ],
  },
  {
    id: "account",
    rotulo: "Conta",
    grupo: "conta",
    icone: "settings-2",
    alias: "email password palavra-passe contas ligadas google apple apagar",
    itens: [
      { id: "email", rotulo: "Email" },
      { id: "contas-ligadas", rotulo: "Contas ligadas" },
      { id: "password", rotulo: "Palavra-passe" },
      { id: "apagar-conta", rotulo: "Apagar a conta" },
    ],
  },
  {
    id: "seguranca",
    rotulo: "Segurança",
    grupo: "conta",
    icone: "shield-check",
    alias: "dois passos 2fa dispositivos sessões aparelhos chaves api apps revogar",
    itens: [
      { id: "dois-passos", rotulo: "Verificação em dois passos" },
      { id: "dispositivos", rotulo: "Dispositivos lembrados" },
      { id: "sessoes", rotulo: "Sessões e aparelhos" },
      { id: "chaves-api", rotulo: "Chaves de API" },
      { id: "apps", rotulo: "Aplicações com acesso" },
    ],
  },
  {
    id: "usage",
    rotulo: "Utilização",
    grupo: "conta",
    icone: "bar-chart-3",
    alias: "limites mensagens tokens consumo custo",
    itens: [{ id: "consumo", rotulo: "Consumo deste mês" }],
  },
  {
    id: "data",
    rotulo: "Os teus dados",
    grupo: "conta",
    icone: "database",
    alias: "exportar descarregar arquivadas apagar conversas",
    itens: [
      { id: "exportar", rotulo: "Exportar os teus dados" },
      { id: "arquivadas", rotulo: "Conversas arquivadas" },
      { id: "apagar-conversas", rotulo: "Apagar todas as conversas" },
    ],
  },
  {
    id: "about",
    rotulo: "Ajuda e informação",
    grupo: "ajuda",
    icone: "circle-help",
    alias: "ajuda suporte sugestão termos privacidade versão legal",
    itens: [
      { id: "ajuda", rotulo: "Centro de ajuda" },
      { id: "sugestao", rotulo: "Enviar uma sugestão" },
      { id: "legal", rotulo: "Termos e privacidade" },
      { id: "versao", rotulo: "Versão" },
    ],
  },
  {
    id: "app",
    rotulo: "Esta aplicação",
    grupo: "ajuda",
    icone: "monitor-smartphone",
    alias: "aplicação app atalhos atualizações vibração voz descarregar",
    itens: [
      { id: "descarregar", rotulo: "Descarregar as apps", plataformas: ["web"] },
      { id: "vorn-code", rotulo: "Vorn Code", plataformas: ["desktop"] },
      { id: "atalhos", rotulo: "Atalhos de teclado", plataformas: ["desktop"] },
      { id: "atualizacoes", rotulo: "Atualizações", plataformas: ["desktop"] },
      { id: "janela", rotulo: "Ao fechar a janela", plataformas: ["desktop"] },
      { id: "vibracao", rotulo: "Vibração", plataformas: ["ios", "android"] },
      { id: "voz", rotulo: "Voz", plataformas: ["ios"] },
      { id: "atividades", rotulo: "Atividades em direto", plataformas: ["ios"] },
    ],
  },
];

/** The icon drawn for each catalogue key; an unknown key draws the settings cog. */
export const settingsIcons: Readonly<Record<string, LucideIcon>> = {
  "user-round": UserRound,
  "wand-2": WandSparkles,
  sun: Sun,
  bell: Bell,
  plug: Plug,
  "briefcase-business": BriefcaseBusiness,
  "settings-2": Settings2,
  "shield-check": ShieldCheck,
  "bar-chart-3": ChartColumn,
  database: Database,
  "circle-help": CircleQuestionMark,
  "monitor-smartphone": MonitorSmartphone,
};

export function iconFor(key: string): LucideIcon {
  return Object.hasOwn(settingsIcons, key) ? (settingsIcons[key] ?? Settings2) : Settings2;
}

/** The sections a platform shows, in catalogue order, each with only that platform's items; empty ones go. */
export function catalogueForPlatform(
  platform: SettingsPlatform,
  catalogue: readonly SettingsSection[] = settingsCatalogue,
): SettingsSection[] {
  return catalogue
    .map((section) => ({
      ...section,
      itens: section.itens.filter((item) => item.plataformas === undefined || item.plataformas.includes(platform)),
    }))
    .filter((section) => section.itens.length > 0);
}

export function toNavItems(
  sections: readonly SettingsSection[],
  groups: readonly SettingsGroup[] = settingsGroups,
): SettingsNavItem[] {
  return sections.map((section) => ({
    id: section.id,
    label: section.rotulo,
    icon: iconFor(section.icone),
    alias: section.alias,
    group: groups.find((group) => group.id === section.grupo)?.rotulo ?? "",
  }));
}

export const desktopSettingsItems: readonly SettingsNavItem[] = toNavItems(catalogueForPlatform("desktop"));

/** The `data-definicao` values of a platform: section id, a full stop, item id. */
export function definicoesForPlatform(platform: SettingsPlatform): string[] {
  return catalogueForPlatform(platform).flatMap((section) => section.itens.map((item) => `${section.id}.${item.id}`));
}

// The settings navigation's entries of this subsystem's settings, whose route rows are in
// routes.tsx. The app composes them with the other subsystems' and loads the list with the first
// settings page, so nothing here weighs on the start.
import { MessageSquareText, Plug, WandSparkles } from 'lucide-react';
import type { SettingsEntry } from '../identity';
import { ROUTE_PATHS } from '../platform/routing';

export const AGENTS_SETTINGS_ENTRIES: readonly SettingsEntry[] = [
  // "Prompts" and "Skills" stay in English in every language.
  { id: 'prompts', group: 'personal', order: 50, icon: MessageSquareText, label: () => 'Prompts', path: ROUTE_PATHS.promptSettings },
  { id: 'skills', group: 'personal', order: 60, icon: WandSparkles, label: () => 'Skills', path: ROUTE_PATHS.skillSettings },
  // The organization's MCP servers and connections have no settings page yet.
  { id: 'mcp', group: 'organization', order: 60, icon: Plug, label: (t) => t('settingsNav.mcp'), path: null },
];

// The two navigation labels that stay in English in every language.
export const SETTINGS_NAV_FIXED_LABELS = {
  prompts: 'Prompts',
  skills: 'Skills',
} as const;

// The default reasoning effort's texts, kept in English in every language.
import type { AgentRunEffort } from '../../chat/contracts';

export const DEFAULT_EFFORT_TEXTS = {
  cardTitle: 'Reasoning effort',
  cardDescription:
    'The level your new chats start with. You can still change it in any chat, and each chat remembers its own level. A model that supports less reasoning uses its highest level instead, without losing your choice.',
  label: 'Default reasoning effort',
  saveFailed: 'The default could not be saved. Your previous choice is still in effect.',
} as const;

export const EFFORT_LEVEL_TEXTS: Readonly<Record<AgentRunEffort, { label: string; description: string }>> = {
  low: { label: 'Low', description: 'Quick responses with lighter reasoning' },
  medium: { label: 'Medium', description: 'Balanced speed and reasoning' },
  high: { label: 'High', description: 'Deeper reasoning for complex work' },
  xhigh: { label: 'Extra high', description: 'More reasoning for difficult multi-step work' },
  max: { label: 'Max', description: 'Maximum reasoning for the hardest tasks' },
};

// The reasoning effort a chat's turns carry: the chat's own level when it is one the client knows,
// else the member's default, else "medium"; and, for a model whose provider offers fewer levels,
// "high" in place of a level it does not take. Also the slider's arithmetic over the levels.
import type { AgentRunEffort } from '../runs/agentRunTypes';

export const EFFORT_LEVELS: readonly AgentRunEffort[] = ['low', 'medium', 'high', 'xhigh', 'max'];
export const SHORT_EFFORT_LEVELS: readonly AgentRunEffort[] = ['low', 'medium', 'high'];
export const DEFAULT_EFFORT: AgentRunEffort = 'medium';

export const EFFORT_LABELS: Readonly<Record<AgentRunEffort, string>> = {
  low: 'Low',
  medium: 'Medium',
  high: 'High',
  xhigh: 'Extra high',
  max: 'Max',
};

export const EFFORT_DESCRIPTIONS: Readonly<Record<AgentRunEffort, string>> = {
  low: 'Quick responses with lighter reasoning',
  medium: 'Balanced speed and reasoning',
  high: 'Deeper reasoning for complex work',
  xhigh: 'More reasoning for difficult multi-step work',
  max: 'Maximum reasoning for the hardest tasks',
};

/** Providers that take every level; any other provider, or none known, takes the short list. */
const FULL_EFFORT_PROVIDERS: readonly string[] = ['anthropic', 'openai'];

export function isEffortLevel(value: unknown): value is AgentRunEffort {
  return typeof value === 'string' && (EFFORT_LEVELS as readonly string[]).includes(value);
}

export function effortLevelsForProvider(provider: string | undefined): readonly AgentRunEffort[] {
  return provider !== undefined && FULL_EFFORT_PROVIDERS.includes(provider) ? EFFORT_LEVELS : SHORT_EFFORT_LEVELS;
}

export function resolveEffort(chatEffort: string | null | undefined, userDefault: string | null | undefined): AgentRunEffort {
  if (isEffortLevel(chatEffort)) return chatEffort;
  if (isEffortLevel(userDefault)) return userDefault;
  return DEFAULT_EFFORT;
}

export function effortForProvider(effort: string, provider: string | undefined): AgentRunEffort {
  return isEffortLevel(effort) && effortLevelsForProvider(provider).includes(effort) ? effort : 'high';
}

/** The level under a pointer: the share of the track left of it, times the last index, rounded. */
export function effortIndexAtPointer(pointerX: number, track: { left: number; width: number }, count: number): number {
  if (track.width <= 0 || count <= 1) return 0;
  const share = Math.min(1, Math.max(0, (pointerX - track.left) / track.width));
  return Math.round(share * (count - 1));
}

/** The level a key moves to, or null for a key the slider does not handle. */
export function effortIndexForKey(key: string, index: number, count: number): number | null {
  const last = Math.max(0, count - 1);
  switch (key) {
    case 'ArrowLeft':
    case 'ArrowDown':
      return Math.max(0, index - 1);
    case 'ArrowRight':
    case 'ArrowUp':
      return Math.min(last, index + 1);
    case 'Home':
      return 0;
    case 'End':
      return last;
    default:
      return null;
  }
}

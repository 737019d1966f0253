// The reasoning effort a chat's turns carry: the chat's own level when it is one the client knows,
// else the member's default, else "medium"; and, for a model whose provider offers fewer levels,
// "high" in place of a level it does not take.
import type { AgentRunEffort } from '../runs/agentRunTypes';

export const EFFORT_LEVELS: readonly AgentRunEffort[] = ['low', 'medium', 'high', 'xhigh', 'max'];

/** The levels of providers that take fewer than all; a provider not listed takes every level. */
const PROVIDER_EFFORTS: Readonly<Record<string, readonly AgentRunEffort[]>> = {};

export function isEffortLevel(value: unknown): value is AgentRunEffort {
  return typeof value === 'string' && (EFFORT_LEVELS as readonly string[]).includes(value);
}

export function effortLevelsForProvider(provider: string | undefined): readonly AgentRunEffort[] {
  return (provider !== undefined ? PROVIDER_EFFORTS[provider] : undefined) ?? EFFORT_LEVELS;
}

export function resolveEffort(chatEffort: string | null | undefined, userDefault: string | null | undefined): AgentRunEffort {
  if (isEffortLevel(chatEffort)) return chatEffort;
  if (isEffortLevel(userDefault)) return userDefault;
  return 'medium';
}

export function effortForProvider(effort: string, provider: string | undefined): AgentRunEffort {
  return isEffortLevel(effort) && effortLevelsForProvider(provider).includes(effort) ? effort : 'high';
}

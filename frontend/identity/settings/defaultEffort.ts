// The member's default reasoning effort: the level shown (the last one saved here, else the
// account's when it is a known level, else "medium") and its save through the account.
import { isEffortLevel, type AgentRunEffort } from '../../chat/contracts';
import { authClient, type QuarlentAuthClient } from '../auth/authClient';

export function shownEffort(savedHere: AgentRunEffort | null, accountDefault: string | null | undefined): AgentRunEffort {
  if (savedHere !== null) return savedHere;
  return isEffortLevel(accountDefault) ? accountDefault : 'medium';
}

/** The account did not take the level (a refusal or no answer). */
export class DefaultEffortNotSaved extends Error {
  constructor(level: AgentRunEffort, cause?: unknown) {
    super(`The default effort could not be set to "${level}"`, { cause });
    this.name = 'DefaultEffortNotSaved';
  }
}

export async function saveDefaultEffort(level: AgentRunEffort, client: QuarlentAuthClient = authClient): Promise<AgentRunEffort> {
  const { error: refusal } = await client.updateUser({ defaultEffort: level }).catch((failure: unknown) => {
    throw new DefaultEffortNotSaved(level, failure);
  });
  if (refusal) throw new DefaultEffortNotSaved(level, refusal);
  return level;
}

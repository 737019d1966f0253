// The chat the chat-page browser tests start from: a month-end reconciliation with one exchange
// stored, and the composer's send as a member types it.
import type { Page } from 'playwright-core';
import type { WebClientWorld } from './webClient';

/** The stored reply the chat opens with; a test waits for it before it types. */
export const LEDGER_CHAT_REPLY = 'The March ledger is open: 214 entries, 12 vendors.';
const COMPOSER_INPUT = '[data-testid="chat-composer-input"]';

export function addLedgerChat(world: WebClientWorld, organizationId: string, projectId: string | null = null) {
  return world.api.chats.add({
    organizationId,
    projectId,
    title: 'Month-end reconciliation',
    messages: [
      { role: 'user', content: 'Open the ledger for March.' },
      { role: 'assistant', content: LEDGER_CHAT_REPLY },
    ],
  });
}

/** Types the text into the chat's composer and sends it with Enter. */
export async function sendFromComposer(page: Page, text: string): Promise<void> {
  await page.locator(COMPOSER_INPUT).click();
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

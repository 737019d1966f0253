// The agent's connection request in the thread, in Chromium against the fake server: the card with
// the connector, the reason and the form while the organization has no such connection, and the
// connection shown as connected once it has. Each is screenshot at 1440x900 in both themes
// (QUARLENT_SCREENSHOT_DIR, or a new temporary folder) and passes the accessibility check.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { signedInOwnerPage, startWebClientWorld, type WebClientWorld } from './support/webClient';

const WALK_TIMEOUT_MS = 120_000;
const REPLY = 'Connect the bank’s SFTP server in the form below and I will read the March statements.';

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-connection-request-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`connection request screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

function addRequestChat(organizationId: string) {
  return world.api.chats.add({
    organizationId,
    projectId: null,
    title: 'March bank statements',
    messages: [
      { role: 'user', content: 'Read the March statements from the bank.' },
      {
        role: 'assistant',
        content: REPLY,
        toolActivities: [
          {
            toolCallId: 'call-1',
            toolName: 'request_connection',
            label: 'Connection form shown',
            status: 'completed',
            response: {
              type: 'connection-request',
              request: {
                connector: { id: 'sftp', name: 'SFTP server', authentication: [{ id: 'password', kind: 'credentials' }] },
                reason: 'The statements are dropped on the bank’s SFTP server every morning.',
                name: 'Bank SFTP',
                authenticationId: 'password',
                values: { host: 'sftp.bank.example' },
              },
            },
          },
        ],
      },
    ],
  });
}

describe('the connection request card', () => {
  for (const colorScheme of ['light', 'dark'] as const) {
    it(
      `shows the request and then the connection, ${colorScheme}`,
      async () => {
        const { page, organizationId } = await signedInOwnerPage(world, { colorScheme });
        const chat = addRequestChat(organizationId);
        await page.goto(`${world.pageOrigin}/chats/${chat.id}`);
        const card = page.getByRole('region', { name: 'Connection request' });
        await card.getByText('The statements are dropped on the bank’s SFTP server every morning.').waitFor();
        await card.getByText('Quarlent secure form').waitFor();
        // The form loads on demand after the card.
        await card.getByTestId('connection-request-form').getByText('SFTP server').waitFor();
        await page.screenshot({ path: join(screenshotDir, `connection-request-${colorScheme}-1440.png`) });
        expect(await seriousAccessibilityViolations(page)).toEqual([]);

        world.api.connections.add(organizationId, { id: 'conn-1', name: 'bank_sftp', connector: 'sftp', authenticationId: 'password', status: 'ok' });
        await page.reload();
        await card.getByText('connected · encrypted in your organization').waitFor();
        expect(await card.getByRole('link', { name: 'See in My integrations' }).getAttribute('href')).toBe('/connections/mine?id=conn-1');
        await page.screenshot({ path: join(screenshotDir, `connection-request-connected-${colorScheme}-1440.png`) });
        expect(await seriousAccessibilityViolations(page)).toEqual([]);
        await page.context().close();
      },
      WALK_TIMEOUT_MS,
    );
  }
});

// What a pinned automation's row and details dialog run: unpinning it with its toasts, and saving the
// details of an automation that may have gone from the list meanwhile.
import { fireEvent, screen, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { fixedTexts } from '../../platform/i18n';
import { getToasts, renderRoutesAt, setUpPageWorld } from '../../testing/pageWorld';
import { saveShownAutomationDetails, unpinAutomation } from './automationPinActions';
import type { AutomationDetails, PinnedAutomation } from './pinnedAutomations';

setUpPageWorld();
const t = fixedTexts('sidebar');

const toastLines = () => getToasts().map((toast) => `${toast.kind}: ${toast.title}${toast.description ? ` (${toast.description})` : ''}`);

describe('unpinning an automation from its row', () => {
  const automation = { id: 'a1', projectId: 'p1', name: 'Bank feed match' } as PinnedAutomation;

  it.each([
    { name: 'a success', outcome: () => Promise.resolve(), line: `success: ${t('automationToasts.unpinned')}` },
    { name: "a failure with the server's message", outcome: () => Promise.reject(new Error('Pins are read-only')), line: `error: ${t('automationToasts.notUnpinned')} (Pins are read-only)` },
    { name: 'a failure without a message', outcome: () => Promise.reject(new Error('  ')), line: `error: ${t('automationToasts.notUnpinned')} (${t('automationToasts.tryAgain')})` },
    // eslint-disable-next-line @typescript-eslint/prefer-promise-reject-errors -- what a failure may be besides an Error
    { name: 'a failure that is no error', outcome: () => Promise.reject(new Response(null, { status: 500 })), line: `error: ${t('automationToasts.notUnpinned')} (${t('automationToasts.tryAgain')})` },
  ])('tells $name by toast', async ({ outcome, line }) => {
    const unpin = vi.fn(outcome);
    unpinAutomation({ unpin }, automation);
    expect(unpin).toHaveBeenCalledWith(automation);
    await waitFor(() => expect(toastLines()).toEqual([line]));
  });
});

describe("saving an automation's details", () => {
  const shown = { id: 'a1', projectId: 'p1', name: 'Bank feed match', description: '' };
  const details = { name: 'Bank feed match v2', description: 'Daily' };

  function SaveProbe({ target, update }: { target: typeof shown | null; update: (projectId: string, automationId: string, details: AutomationDetails) => Promise<unknown> }) {
    const [failure, setFailure] = useState('');
    const save = () => saveShownAutomationDetails(target, 'a1', details, update).catch((error: unknown) => setFailure(error instanceof Error ? error.message : 'no error'));
    return (
      <>
        <output data-testid="failure">{failure}</output>
        <button type="button" onClick={() => void save()}>
          Save
        </button>
      </>
    );
  }

  it.each([
    { name: 'saves the automation still shown', target: shown, saved: true },
    { name: 'refuses one no longer shown', target: null, saved: false },
    { name: 'refuses when another automation is shown now', target: { ...shown, id: 'a2' }, saved: false },
  ])('$name', async ({ target, saved }) => {
    const update = vi.fn(() => Promise.resolve());
    renderRoutesAt('/', <SaveProbe target={target} update={update} />);
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    if (saved) {
      await waitFor(() => expect(toastLines()).toEqual([`success: ${t('automationToasts.detailsUpdated')}`]));
      expect(update).toHaveBeenCalledWith('p1', 'a1', details);
    } else {
      await waitFor(() => expect(screen.getByTestId('failure')).toHaveTextContent(t('automationToasts.unavailable')));
      expect(update).not.toHaveBeenCalled();
      expect(toastLines()).toEqual([]);
    }
  });
});

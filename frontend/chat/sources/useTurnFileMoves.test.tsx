import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { useEffect, useState } from 'react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadEveryUiLanguage } from '../../testing/uiLanguages';
import type { Upload, UploadDestinationBody } from '../uploads/contracts';
import { NO_AUTOMATION_TARGETS } from './automationTargets';
import type { TurnFileDestinationChoice } from './turnFileRules';
import type { TurnFilesStore } from './turnFilesStore';
import { TurnFilesSummaryView } from './TurnFilesSummaryView';
import { turnFilesTextsFor } from './turnFilesTexts';
import { MOVE_CONFIRMED_MS, useTurnFileMoves, type TurnFileMoves } from './useTurnFileMoves';

const file = (uploadId: string, fields: Partial<Upload>): Upload => ({ uploadId, clientKey: null, name: `${uploadId}.csv`, size: 10, status: 'ready', sentAt: '2026-01-01T00:00:00Z', ...fields });

interface Call {
  uploadId: string;
  body: UploadDestinationBody;
  settle: (ok: boolean) => void;
}

function fakeStore(calls: Call[]): TurnFilesStore {
  return {
    snapshot: () => ({ files: [], loaded: true }),
    subscribe: () => () => undefined,
    refresh: () => undefined,
    setDestination: (_chatId, uploadId, body) =>
      new Promise<Upload>((resolve, reject) => {
        calls.push({ uploadId, body, settle: (ok) => (ok ? resolve(file(uploadId, {})) : reject(new Error('refused'))) });
      }),
  };
}

const hooks: { current: TurnFileMoves | null } = { current: null };

function Harness({ files, store }: { files: Upload[]; store: TurnFilesStore }) {
  const texts = turnFilesTextsFor('en');
  const moves = useTurnFileMoves('c1', texts, store);
  useEffect(() => {
    hooks.current = moves;
  });
  const [shown] = useState(files);
  return (
    <TurnFilesSummaryView
      projectId="p1"
      files={shown}
      texts={texts}
      integrations={NO_AUTOMATION_TARGETS}
      moves={moves.moves}
      updated={moves.updated}
      awaitingApproval={[]}
      working={false}
      handlers={moves}
      defaultExpanded
    />
  );
}

const files = [
  file('u1', { destination: 'automation_input', automation: { automationId: 'a1', nodeId: 'n1', label: 'Bank input' } }),
  file('u2', { destination: 'document' }),
  file('u3', { destination: 'context' }),
];

beforeAll(async () => {
  await loadEveryUiLanguage();
});
beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

function choose(uploadId: string, choice: TurnFileDestinationChoice) {
  const target = files.find((candidate) => candidate.uploadId === uploadId);
  if (!target || !hooks.current) throw new Error('not rendered');
  const moves = hooks.current;
  act(() => {
    moves.changeDestination(target, choice);
  });
}

async function settle(call: Call | undefined, ok: boolean) {
  await act(async () => {
    call?.settle(ok);
    await Promise.resolve();
  });
}

describe('moving a sent file', () => {
  it('keeps the file in its group while the move applies, then counts it into the new group for 6 s', async () => {
    const calls: Call[] = [];
    render(<Harness files={files} store={fakeStore(calls)} />);
    choose('u3', { kind: 'pending' });
    expect(calls.map((call) => call.body)).toEqual([{ destination: 'pending' }]);
    const context = screen.getByText('u3.csv').closest('[id^="chat-turn-files-group-"]');
    expect(context).toHaveAttribute('id', 'chat-turn-files-group-context');
    expect(screen.getByLabelText('Moving to Pending…')).toBeInTheDocument();
    expect(screen.getByText('Moving to Pending…')).toBeInTheDocument();

    await settle(calls[0], true);
    expect(screen.getByText('✓ Moved to Pending ·', { exact: false })).toBeInTheDocument();
    // The store has not reported the new place yet, so the pending group is not shown; the
    // context count, whence it came, is emphasised.
    expect(document.getElementById('chat-turn-files-count-context')).toHaveClass('font-semibold');
    expect(screen.getByText('updated')).toBeInTheDocument();

    act(() => {
      vi.advanceTimersByTime(MOVE_CONFIRMED_MS - 1);
    });
    expect(screen.getByText('Undo')).toBeInTheDocument();
    act(() => {
      vi.advanceTimersByTime(1);
    });
    expect(screen.queryByText('Undo')).not.toBeInTheDocument();
    expect(document.getElementById('chat-turn-files-count-context')).not.toHaveClass('font-semibold');
  });

  it('shows "+1" on the group a confirmed move entered', async () => {
    const calls: Call[] = [];
    render(<Harness files={files} store={fakeStore(calls)} />);
    choose('u3', { kind: 'document', path: 'u3.csv' });
    await settle(calls[0], true);
    const documents = document.getElementById('chat-turn-files-group-document');
    expect(within(documents as HTMLElement).getByText('+1')).toBeInTheDocument();
    expect(document.getElementById('chat-turn-files-count-document')).toHaveClass('font-semibold');
    expect(document.getElementById('chat-sent-file-undo-document')).toBeInTheDocument();
  });

  it('keeps a failed move with "Retry", which sends the same body again', async () => {
    const calls: Call[] = [];
    render(<Harness files={files} store={fakeStore(calls)} />);
    choose('u2', { kind: 'context' });
    await settle(calls[0], false);
    expect(screen.getByText('Could not move it. It stays in Documents.', { exact: false })).toBeInTheDocument();
    act(() => {
      vi.advanceTimersByTime(MOVE_CONFIRMED_MS * 2);
    });
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    expect(calls.map((call) => call.body)).toEqual([{ destination: 'context' }, { destination: 'context' }]);
    expect(screen.getByText('Moving to the chat context…')).toBeInTheDocument();
  });

  it('undoes a move out of an automation input by sending the automation body back', async () => {
    const calls: Call[] = [];
    render(<Harness files={files} store={fakeStore(calls)} />);
    choose('u1', { kind: 'pending' });
    await settle(calls[0], true);
    fireEvent.click(screen.getByRole('button', { name: 'Undo' }));
    expect(calls[1]?.body).toEqual({ destination: 'automation_input', automationId: 'a1', nodeId: 'n1' });
    expect(screen.getByText('Moving to Bank input…')).toBeInTheDocument();
  });

  it('sends nothing for the destination a file already has', () => {
    const calls: Call[] = [];
    render(<Harness files={files} store={fakeStore(calls)} />);
    choose('u3', { kind: 'context' });
    choose('u1', { kind: 'automation', automationId: 'a1', nodeId: 'n1', label: 'Bank input' });
    expect(calls).toEqual([]);
  });

  it('forgets its timers when the view goes', async () => {
    const calls: Call[] = [];
    const view = render(<Harness files={files} store={fakeStore(calls)} />);
    choose('u3', { kind: 'pending' });
    await settle(calls[0], true);
    view.unmount();
    expect(vi.getTimerCount()).toBe(0);
  });
});

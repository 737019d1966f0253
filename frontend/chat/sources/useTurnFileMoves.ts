// The moves of sent files to other destinations, as one view shows them: applying until the server
// answers, confirmed for a while (with undo), or failed (with retry). Each view keeps its own moves.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { Upload, UploadDestinationBody } from '../uploads/contracts';
import {
  automationDestinationValue,
  currentDestinationRequest,
  destinationRequest,
  fileAutomation,
  fileDestinationRef,
  fileNodeId,
  turnFileDestinationValue,
  turnFileGroup,
  type TurnFileDestinationChoice,
  type TurnFileGroup,
} from './turnFileRules';
import type { TurnFilesTexts } from './turnFilesTexts';
import { turnFilesStore, type TurnFilesStore } from './turnFilesStore';

/** How long a confirmed move stays shown. */
export const MOVE_CONFIRMED_MS = 6_000;

export interface TurnFileMoveState {
  status: 'applying' | 'confirmed' | 'failed';
  value: string;
  toGroup: TurnFileGroup;
  target: string;
  shortTarget: string;
  fromGroup: TurnFileGroup;
  fromLabel: string;
}

export interface TurnFileMove {
  request: UploadDestinationBody;
  previous: { request: UploadDestinationBody; group: TurnFileGroup; label: string; value: string };
  state: TurnFileMoveState;
}

export interface TurnFileMoves {
  moves: ReadonlyMap<string, TurnFileMoveState>;
  updated: boolean;
  changeDestination: (file: Upload, choice: TurnFileDestinationChoice) => void;
  undo: (uploadId: string) => void;
  retry: (uploadId: string) => void;
  loadAgain: (file: Upload) => void;
}

function choiceValue(choice: TurnFileDestinationChoice): string {
  return choice.kind === 'automation' ? automationDestinationValue(choice.automationId, choice.nodeId) : choice.kind;
}

function fromLabelOf(file: Upload, group: TurnFileGroup, texts: TurnFilesTexts): string {
  if (group === 'automation') {
    const automation = fileAutomation(file);
    return automation?.label ?? automation?.nodeId ?? texts.groupTitleAutomation;
  }
  return group === 'already_loaded' ? texts.groupTitle('already_loaded') : texts.shortTarget(group);
}

/** The move that a choice makes of a file; null when the file is already there. */
export function planTurnFileMove(file: Upload, choice: TurnFileDestinationChoice, texts: TurnFilesTexts): TurnFileMove | null {
  const value = choiceValue(choice);
  const current = turnFileDestinationValue(file);
  if (value === current) return null;
  const fromGroup = turnFileGroup(file);
  const fromLabel = fromLabelOf(file, fromGroup, texts);
  const toGroup: TurnFileGroup = choice.kind === 'automation' ? 'automation' : choice.kind;
  return {
    request: destinationRequest(choice),
    previous: { request: currentDestinationRequest(file), group: fromGroup, label: fromLabel, value: current },
    state: {
      status: 'applying',
      value,
      toGroup,
      target: choice.kind === 'automation' ? choice.label : texts.target(choice.kind),
      shortTarget: choice.kind === 'automation' ? choice.label : texts.shortTarget(choice.kind),
      fromGroup,
      fromLabel,
    },
  };
}

/** The move back to where a move came from, its states swapped. */
export function reverseTurnFileMove(move: TurnFileMove): TurnFileMove {
  return {
    request: move.previous.request,
    previous: { request: move.request, group: move.state.toGroup, label: move.state.shortTarget, value: move.state.value },
    state: {
      status: 'applying',
      value: move.previous.value,
      toGroup: move.previous.group,
      target: move.previous.label,
      shortTarget: move.previous.label,
      fromGroup: move.state.toGroup,
      fromLabel: move.state.shortTarget,
    },
  };
}

export function useTurnFileMoves(chatId: string, texts: TurnFilesTexts, store: TurnFilesStore = turnFilesStore): TurnFileMoves {
  const [moves, setMoves] = useState<ReadonlyMap<string, TurnFileMove>>(() => new Map());
  const [updated, setUpdated] = useState(false);
  const movesRef = useRef(moves);
  const timers = useRef(new Map<string, ReturnType<typeof setTimeout>>());
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    const pending = timers.current;
    return () => {
      mounted.current = false;
      for (const timer of pending.values()) clearTimeout(timer);
      pending.clear();
    };
  }, []);

  const put = useCallback((uploadId: string, move: TurnFileMove | null) => {
    setMoves((current) => {
      const next = new Map(current);
      if (move === null) next.delete(uploadId);
      else next.set(uploadId, move);
      movesRef.current = next;
      return next;
    });
  }, []);

  const apply = useCallback(
    (uploadId: string, move: TurnFileMove) => {
      const timer = timers.current.get(uploadId);
      if (timer !== undefined) clearTimeout(timer);
      timers.current.delete(uploadId);
      const applying: TurnFileMove = { ...move, state: { ...move.state, status: 'applying' } };
      put(uploadId, applying);
      const settle = (status: 'confirmed' | 'failed') => {
        if (!mounted.current || movesRef.current.get(uploadId) !== applying) return;
        put(uploadId, { ...applying, state: { ...applying.state, status } });
        if (status === 'failed') return;
        setUpdated(true);
        timers.current.set(
          uploadId,
          setTimeout(() => {
            timers.current.delete(uploadId);
            put(uploadId, null);
          }, MOVE_CONFIRMED_MS),
        );
      };
      store.setDestination(chatId, uploadId, move.request).then(
        () => settle('confirmed'),
        () => settle('failed'),
      );
    },
    [chatId, put, store],
  );

  const changeDestination = useCallback(
    (file: Upload, choice: TurnFileDestinationChoice) => {
      const move = planTurnFileMove(file, choice, texts);
      if (move) apply(file.uploadId, move);
    },
    [apply, texts],
  );

  const undo = useCallback(
    (uploadId: string) => {
      const move = movesRef.current.get(uploadId);
      if (move) apply(uploadId, reverseTurnFileMove(move));
    },
    [apply],
  );

  const retry = useCallback(
    (uploadId: string) => {
      const move = movesRef.current.get(uploadId);
      if (move) apply(uploadId, move);
    },
    [apply],
  );

  const loadAgain = useCallback(
    (file: Upload) => {
      const nodeId = fileNodeId(file);
      if (nodeId === undefined) return;
      const automation = fileAutomation(file);
      const label = automation?.label ?? automation?.nodeId ?? texts.groupTitleAutomation;
      changeDestination(file, { kind: 'automation', automationId: automation?.automationId ?? fileDestinationRef(file)?.automationId ?? null, nodeId, label });
    },
    [changeDestination, texts],
  );

  const shown = useMemo(() => new Map([...moves].map(([uploadId, move]) => [uploadId, move.state])), [moves]);
  return { moves: shown, updated, changeDestination, undo, retry, loadAgain };
}

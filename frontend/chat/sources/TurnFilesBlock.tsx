// The files of the user's turn under the agent's answer, grouped by where they went. A stand-in
// until the turn files build it: it knows no files, so it shows nothing.
import type { ReactNode } from 'react';

export interface TurnFilesBlockProps {
  chatId: string;
  /** The upload ids of the user message just before the answer, in order. */
  uploadIds: readonly string[];
  /** Upload ids awaiting an approval. */
  awaitingApproval: readonly string[];
  /** The answer still runs. */
  working: boolean;
  /** Changes whenever the answer's tool lines change, so the cards refresh. */
  turnMark: string;
}

export const TurnFilesBlock: (props: TurnFilesBlockProps) => ReactNode = () => null;

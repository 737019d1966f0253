// The files of the user's turn under the agent's answer, grouped by where they went. The views load
// on demand: the thread is on the start route.
import { onDemandModule } from '../../platform';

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

export const turnFilesViews = onDemandModule(() => import('./turnFilesViews'));

export const TurnFilesBlock = turnFilesViews.view((views) => views.TurnFilesBlockView);

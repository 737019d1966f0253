// The files of the user's turn under the agent's answer, grouped by where they went, and the detail
// of a sent file. The views load on demand: the thread is on the start route.
import { onDemandModule } from '../../platform/routing';

export type { SentFileDetailProps, TurnFilesBlockProps } from './turnFilesViewProps';

export const turnFilesViews = onDemandModule(() => import('./turnFilesViews'));

export const TurnFilesBlock = turnFilesViews.view((views) => views.TurnFilesBlockView);
export const SentFileDetailOnDemand = turnFilesViews.view((views) => views.SentFileDetailView);

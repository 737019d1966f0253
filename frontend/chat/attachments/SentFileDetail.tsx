// The detail of a file sent in a chat, opened from its card; the view loads on demand.
import { turnFilesViews } from '../sources/TurnFilesBlock';

export interface SentFileDetailProps {
  chatId: string;
  uploadId: string | undefined;
  name: string;
  /** Opens an image larger; the card's popover closes first. */
  onOpenImage: () => void;
}

export const SentFileDetail = turnFilesViews.view((views) => views.SentFileDetailView);

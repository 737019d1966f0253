// The files of a paste: the clipboard's file items (else its file list), each once, and pasted
// images with a generic name renamed after the moment of the paste.

const IMAGE_NAME_ENDINGS = ['.png', '.jpg', '.jpeg', '.webp', '.gif'];
/** Names that screenshot tools and browsers give a pasted image. */
export const GENERIC_IMAGE_NAME = /^(image|screenshot|untitled|paste)(\.[a-z0-9]+)?$/i;

const EXTENSION_BY_TYPE: Readonly<Record<string, string>> = {
  'image/jpeg': '.jpg',
  'image/webp': '.webp',
  'image/gif': '.gif',
};

const twoDigits = (value: number) => String(value).padStart(2, '0');

function isImage(file: File): boolean {
  const name = file.name.toLowerCase();
  return file.type.startsWith('image/') || IMAGE_NAME_ENDINGS.some((ending) => name.endsWith(ending));
}

/** A pasted image named "image.png" becomes "screenshot-20250314-0930.png"; other files keep their names. */
export function nameScreenshotFile(file: File, now: Date = new Date()): File {
  const name = file.name.trim();
  if (!isImage(file) || (name !== '' && !GENERIC_IMAGE_NAME.test(name))) return file;
  const dot = name.lastIndexOf('.');
  const extension = dot >= 0 ? name.slice(dot).toLowerCase() : (EXTENSION_BY_TYPE[file.type] ?? '.png');
  const stamp = `${String(now.getFullYear())}${twoDigits(now.getMonth() + 1)}${twoDigits(now.getDate())}-${twoDigits(now.getHours())}${twoDigits(now.getMinutes())}`;
  return new File([file], `screenshot-${stamp}${extension}`, { type: file.type || 'image/png', lastModified: file.lastModified });
}

const sameFile = (a: File, b: File) => a.name === b.name && a.size === b.size && a.type === b.type && a.lastModified === b.lastModified;

export function clipboardFiles(data: Pick<DataTransfer, 'items' | 'files'>, now: Date = new Date()): File[] {
  const fromItems = Array.from(data.items)
    .filter((item) => item.kind === 'file')
    .map((item) => item.getAsFile())
    .filter((file): file is File => file !== null);
  const offered = fromItems.length > 0 ? fromItems : Array.from(data.files);
  const taken: File[] = [];
  for (const file of offered) {
    if (!taken.some((earlier) => sameFile(earlier, file))) taken.push(file);
  }
  return taken.map((file) => nameScreenshotFile(file, now));
}

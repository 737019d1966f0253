// Documents that the viewers draw: PDFs of lines of text (one page or many) and a PNG gradient,
// made in memory so that the browser and desktop tests need no binary files.
import { crc32, deflateSync } from 'node:zlib';

/** A one-page PDF that writes the text in Helvetica. */
export function onePagePdf(text: string): Uint8Array<ArrayBuffer> {
  return pagedPdf([[text]]);
}

/** A PDF of US Letter pages, each writing its lines in Helvetica from the top down. */
export function pagedPdf(pages: readonly (readonly string[])[]): Uint8Array<ArrayBuffer> {
  const font = 3 + pages.length * 2;
  const objects = [
    '<< /Type /Catalog /Pages 2 0 R >>',
    `<< /Type /Pages /Kids [${pages.map((_, index) => `${String(3 + index * 2)} 0 R`).join(' ')}] /Count ${String(pages.length)} >>`,
  ];
  for (const [index, lines] of pages.entries()) {
    // One line is written large; more lines small, each below the one before.
    const [first = '', ...more] = lines;
    const text = more.length === 0 ? `/F1 28 Tf 72 700 Td (${first}) Tj` : `/F1 11 Tf 15 TL 72 720 Td (${first}) Tj ${more.map((line) => `(${line}) '`).join(' ')}`;
    const stream = `BT ${text} ET`;
    objects.push(
      `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents ${String(4 + index * 2)} 0 R /Resources << /Font << /F1 ${String(font)} 0 R >> >> >>`,
      `<< /Length ${String(stream.length)} >>\nstream\n${stream}\nendstream`,
    );
  }
  objects.push('<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>');
  let body = '%PDF-1.4\n';
  const offsets: number[] = [];
  objects.forEach((object, index) => {
    offsets.push(body.length);
    body += `${String(index + 1)} 0 obj\n${object}\nendobj\n`;
  });
  const xref = body.length;
  body += `xref\n0 ${String(objects.length + 1)}\n0000000000 65535 f \n`;
  for (const offset of offsets) body += `${String(offset).padStart(10, '0')} 00000 n \n`;
  body += `trailer\n<< /Size ${String(objects.length + 1)} /Root 1 0 R >>\nstartxref\n${String(xref)}\n%%EOF\n`;
  return new TextEncoder().encode(body);
}

/** A PNG of the size, a blue-to-green gradient. */
export function gradientPng(width: number, height: number): Uint8Array<ArrayBuffer> {
  const chunk = (type: string, data: Buffer) => {
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const typed = Buffer.concat([Buffer.from(type, 'ascii'), data]);
    const sum = Buffer.alloc(4);
    sum.writeUInt32BE(crc32(typed));
    return Buffer.concat([length, typed, sum]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const rows = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) rows.set([40, Math.round((x / width) * 200), 220 - Math.round((y / height) * 120)], y * (width * 3 + 1) + 1 + x * 3);
  }
  const png = Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header), chunk('IDAT', deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
  return new Uint8Array(png);
}

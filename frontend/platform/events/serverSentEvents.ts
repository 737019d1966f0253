// Reads the text/event-stream format: lines ended by CR, LF or CR LF, "field: value" lines, a
// blank line ending each event, ":" comment lines. Fed in chunks as they arrive.

export interface ServerSentEvent {
  /** The event name; "message" when the server named none. */
  type: string;
  data: string;
}

export class ServerSentEventParser {
  private buffer = '';
  // A chunk that ended with CR: a LF at the start of the next chunk belongs to the same line end.
  private skipLeadingLineFeed = false;
  private eventType = '';
  private dataLines: string[] = [];

  /** Takes the next decoded chunk and answers the events it completed. */
  push(chunk: string): ServerSentEvent[] {
    let text = chunk;
    if (this.skipLeadingLineFeed && text.startsWith('\n')) text = text.slice(1);
    this.skipLeadingLineFeed = false;
    this.buffer += text;

    const events: ServerSentEvent[] = [];
    let start = 0;
    for (let index = 0; index < this.buffer.length; index += 1) {
      const character = this.buffer[index];
      if (character !== '\n' && character !== '\r') continue;
      const line = this.buffer.slice(start, index);
      if (character === '\r') {
        if (index + 1 === this.buffer.length) this.skipLeadingLineFeed = true;
        else if (this.buffer[index + 1] === '\n') index += 1;
      }
      start = index + 1;
      const event = this.takeLine(line);
      if (event) events.push(event);
    }
    this.buffer = this.buffer.slice(start);
    return events;
  }

  private takeLine(line: string): ServerSentEvent | null {
    if (line === '') {
      const hasData = this.dataLines.length > 0;
      const event = { type: this.eventType || 'message', data: this.dataLines.join('\n') };
      this.eventType = '';
      this.dataLines = [];
      return hasData ? event : null;
    }
    if (line.startsWith(':')) return null;
    const colon = line.indexOf(':');
    const field = colon === -1 ? line : line.slice(0, colon);
    let value = colon === -1 ? '' : line.slice(colon + 1);
    if (value.startsWith(' ')) value = value.slice(1);
    if (field === 'event') this.eventType = value;
    else if (field === 'data') this.dataLines.push(value);
    // "id" and "retry" are not used: reconnection is the caller's, with its own back-off.
    return null;
  }
}

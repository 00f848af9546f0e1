// Records that host commands answer, as the page sees them.

export interface RuntimeInfo {
  apiOrigin: string;
  distributionChannel: string;
  name: string;
  platform: string;
  version: string;
}

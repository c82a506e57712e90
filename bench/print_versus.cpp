// hxm-print against what users do without it: hxm -p on DISPLAY, then
// ImageMagick's convert of the dump to PNG. Runs the three alternately in
// one folder, in rounds: per round the medians of the paired ratios of wall
// time, PNG and PDF each against the pair of commands; then the peak
// resident memory of each program. The PNG is drawn at DPI.
//   print_versus ROUNDS RUNS HXM HXM_PRINT DATAFILE DPI
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "runs.h"

namespace {
struct Programs {
	std::vector<char *> hxm, convert, png, pdf;
};

struct Round {
	std::vector<double> pngRatios, pdfRatios, baselines, pngs, pdfs;
	long peakHxm = 0, peakConvert = 0, peakPng = 0, peakPdf = 0;
};
}  // namespace

// One of each, in an order that alternates from run to run.
static bool runOnce(const Programs &p, const char *dir, int run, Round *round)
{
	Sample hxm, convert, png, pdf;
	bool ok = run % 2 ? timeRun(p.pdf.data(), dir, &pdf) && timeRun(p.png.data(), dir, &png) &&
	                        timeRun(p.hxm.data(), dir, &hxm) && timeRun(p.convert.data(), dir, &convert)
	                  : timeRun(p.hxm.data(), dir, &hxm) && timeRun(p.convert.data(), dir, &convert) &&
	                        timeRun(p.png.data(), dir, &png) && timeRun(p.pdf.data(), dir, &pdf);
	if (!ok)
		return false;
	double baseline = hxm.wall + convert.wall;
	round->baselines.push_back(baseline);
	round->pngs.push_back(png.wall);
	round->pdfs.push_back(pdf.wall);
	round->pngRatios.push_back(png.wall / baseline);
	round->pdfRatios.push_back(pdf.wall / baseline);
	round->peakHxm = std::max(round->peakHxm, hxm.peakKiB);
	round->peakConvert = std::max(round->peakConvert, convert.peakKiB);
	round->peakPng = std::max(round->peakPng, png.peakKiB);
	round->peakPdf = std::max(round->peakPdf, pdf.peakKiB);
	return true;
}

int main(int argc, char **argv)
{
	if (argc != 7 || atoi(argv[1]) < 1 || atoi(argv[2]) < 1) {
		fprintf(stderr, "usage: print_versus ROUNDS RUNS HXM HXM_PRINT DATAFILE DPI\n");
		return 1;
	}
	char dir[] = "/tmp/hxm-print-versus-XXXXXX";
	if (!mkdtemp(dir)) {
		fprintf(stderr, "print_versus: no temporary directory\n");
		return 1;
	}
	char p[] = "-p", o[] = "-o", dpiOption[] = "-r", png[] = "map.png", pdf[] = "map.pdf", xwd[] = "hxm.xwd", convert[] = "convert";
	Programs programs = { { argv[3], p, argv[5], nullptr }, { convert, xwd, png, nullptr },
	                      { argv[4], dpiOption, argv[6], o, png, argv[5], nullptr }, { argv[4], o, pdf, argv[5], nullptr } };
	bool ok = true;
	std::vector<double> pngMedians, pdfMedians;
	Round all;
	for (int r = 0; r < atoi(argv[1]) && ok; r++) {
		Round round;
		for (int i = 0; i < atoi(argv[2]) && ok; i++)
			ok = runOnce(programs, dir, i, &round);
		if (!ok)
			break;
		printf("round %d: hxm -p + convert %6.2f ms  hxm-print png %6.2f ms (ratio %.3f)  pdf %6.2f ms (ratio %.3f)\n",
		       r + 1, 1e3 * median(round.baselines), 1e3 * median(round.pngs), median(round.pngRatios),
		       1e3 * median(round.pdfs), median(round.pdfRatios));
		pngMedians.push_back(median(round.pngRatios));
		pdfMedians.push_back(median(round.pdfRatios));
		all.peakHxm = std::max(all.peakHxm, round.peakHxm);
		all.peakConvert = std::max(all.peakConvert, round.peakConvert);
		all.peakPng = std::max(all.peakPng, round.peakPng);
		all.peakPdf = std::max(all.peakPdf, round.peakPdf);
	}
	if (ok) {
		printf("median of the rounds: png / (hxm -p + convert) %.3f, pdf / (hxm -p + convert) %.3f\n",
		       median(pngMedians), median(pdfMedians));
		printf("peak RSS: hxm %.1f MiB, convert %.1f MiB, hxm-print png %.1f MiB, pdf %.1f MiB\n",
		       all.peakHxm / 1024.0, all.peakConvert / 1024.0, all.peakPng / 1024.0, all.peakPdf / 1024.0);
	} else
		fprintf(stderr, "print_versus: a run failed\n");
	std::error_code error;
	ok &= std::filesystem::remove_all(dir, error) != static_cast<std::uintmax_t>(-1);
	return ok ? 0 : 1;
}
